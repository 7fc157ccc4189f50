#include "platform/window/window_signals.h"

#include <csignal>
#include <cstring>

namespace hj {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalCount = 3;

// Written before the handlers are installed, read only by them.
volatile std::sig_atomic_t gSignal = 0;
struct sigaction gPrevious[kSignalCount];

void OnTerminate(int signal) {
    if (gSignal != 0) {
        // Asked twice: the earlier handling takes its course.
        for (int i = 0; i < kSignalCount; ++i) {
            if (kSignals[i] == signal) ::sigaction(signal, &gPrevious[i], nullptr);
        }
        ::raise(signal);
        return;
    }
    gSignal = signal;
}

}  // namespace

void InstallWindowSignals() {
    gSignal = 0;
    for (int i = 0; i < kSignalCount; ++i) {
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = OnTerminate;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_NODEFER;
        ::sigaction(kSignals[i], &action, &gPrevious[i]);
    }
}

void RemoveWindowSignals() {
    for (int i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &gPrevious[i], nullptr);
}

int WindowSignalReceived() {
    return gSignal;
}

}  // namespace hj
