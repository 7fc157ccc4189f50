#include "platform/window/window_signals.h"

#include <time.h>

#include <csignal>
#include <cstring>

#include "platform/terminal/terminal_signals.h"

namespace hj {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalCount = 3;

// Written before the handlers are installed, read only by them.
volatile std::sig_atomic_t gSignal = 0;
timespec gSignalAt;  // when the first termination signal came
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
        return;
    }
    if (SecondsSince(gSignalAt, now) < kOrderlyEndGrace_s) return;
    // Still running long after the first: the orderly end is stuck, and the
    // earlier handling takes its course once this handler returns.
    for (int i = 0; i < kSignalCount; ++i) {
        if (kSignals[i] == signal) ::sigaction(signal, &gPrevious[i], nullptr);
    }
    ::raise(signal);
}

}  // namespace

void InstallWindowSignals() {
    gSignal = 0;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) sigaddset(&action.sa_mask, signal);
    for (int i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &action, &gPrevious[i]);
}

void RemoveWindowSignals() {
    for (int i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &gPrevious[i], nullptr);
}

int WindowSignalReceived() {
    return gSignal;
}

}  // namespace hj
