#include "platform/termination_signals.h"

#include <time.h>

#include <csignal>
#include <cstring>

namespace hj {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalCount = 3;

// A signal handler can reach nothing but globals; these are written before the
// handlers are installed and read only by them.
volatile std::sig_atomic_t gSignal = 0;
timespec gSignalAt;  // when the first termination signal came
BeforeEndingHook gBeforeEnding = nullptr;
SignalHook gAtFirst = nullptr;
struct sigaction gPrevious[kSignalCount];

double SecondsSince(const timespec& then, const timespec& now) {
    return static_cast<double>(now.tv_sec - then.tv_sec) +
           static_cast<double>(now.tv_nsec - then.tv_nsec) / 1e9;
}

// The termination signals are blocked while this runs, so it never nests.
void OnTerminate(int signal) {
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    if (gSignal == 0) {
        gSignalAt = now;
        gSignal = signal;
        if (gAtFirst) gAtFirst();
        return;
    }
    if (SecondsSince(gSignalAt, now) < kOrderlyEndGrace_s) return;
    // Still running long after the first: the orderly end is stuck. The
    // earlier handler is put back and the signal raised again; it stays
    // blocked until this handler returns and then takes its usual course.
    if (gBeforeEnding) gBeforeEnding();
    for (int i = 0; i < kSignalCount; ++i) {
        if (kSignals[i] == signal) ::sigaction(signal, &gPrevious[i], nullptr);
    }
    ::raise(signal);
}

}  // namespace

void InstallTerminationSignals(BeforeEndingHook beforeEnding, SignalHook atFirst) {
    gSignal = 0;
    gBeforeEnding = beforeEnding;
    gAtFirst = atFirst;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) sigaddset(&action.sa_mask, signal);
    for (int i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &action, &gPrevious[i]);
}

void RemoveTerminationSignals() {
    for (int i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &gPrevious[i], nullptr);
}

int TerminationSignalReceived() {
    return gSignal;
}

}  // namespace hj
