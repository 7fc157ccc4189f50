#include "platform/terminal/terminal_signals.h"

#include <unistd.h>

#include <csignal>
#include <cstring>

namespace hj {

// Mouse modes off, cursor shown, colours reset, keypad mode off.
const char kTerminalResetSequence[] =
    "\033[?1003l\033[?1006l\033[?1002l\033[?1000l\033[?25h\033[0m\033[?1l\033>";

namespace {

constexpr int kTerminateSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT};
constexpr int kSignalCount = 9;

// A signal handler can reach nothing but globals; these are written before the
// handlers are installed and read only by them.
int gTerminalFd = -1;
termios gSavedTermios;
volatile std::sig_atomic_t gTerminateSignal = 0;
struct sigaction gPrevious[kSignalCount];
int gSignals[kSignalCount];

void EmergencyRestore() {
    if (gTerminalFd < 0) return;
    // The library cannot be called here, so its work is done by hand: the
    // modes off and the alternate screen left.
    static const char kLeaveAlternateScreen[] = "\033[?1049l";
    [[maybe_unused]] ssize_t written =
        ::write(gTerminalFd, kTerminalResetSequence, sizeof kTerminalResetSequence - 1);
    written = ::write(gTerminalFd, kLeaveAlternateScreen, sizeof kLeaveAlternateScreen - 1);
    ::tcsetattr(gTerminalFd, TCSANOW, &gSavedTermios);
}

// Restores the terminal, puts the earlier handler back and raises the signal
// again, so it ends the program as it would have (or reaches a sanitizer).
void RestoreAndReraise(int signal) {
    EmergencyRestore();
    for (int i = 0; i < kSignalCount; ++i) {
        if (gSignals[i] == signal) ::sigaction(signal, &gPrevious[i], nullptr);
    }
    ::raise(signal);
}

void OnTerminate(int signal) {
    if (gTerminateSignal != 0) {
        RestoreAndReraise(signal);  // asked twice: end at once
        return;
    }
    gTerminateSignal = signal;
}

void OnCrash(int signal) {
    RestoreAndReraise(signal);
}

void Install(int index, int signal, void (*handler)(int)) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_NODEFER;
    gSignals[index] = signal;
    ::sigaction(signal, &action, &gPrevious[index]);
}

}  // namespace

void InstallTerminalSignals(int fd, const termios& saved) {
    gTerminalFd = fd;
    gSavedTermios = saved;
    gTerminateSignal = 0;
    int index = 0;
    for (int signal : kTerminateSignals) Install(index++, signal, OnTerminate);
    for (int signal : kCrashSignals) Install(index++, signal, OnCrash);
}

void RemoveTerminalSignals() {
    for (int i = 0; i < kSignalCount; ++i) ::sigaction(gSignals[i], &gPrevious[i], nullptr);
    gTerminalFd = -1;
}

int TerminateSignalReceived() {
    return gTerminateSignal;
}

}  // namespace hj
