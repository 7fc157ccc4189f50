#include "platform/terminal/terminal_signals.h"

#include <time.h>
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
timespec gTerminateSignalAt;  // when the first termination signal came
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

double SecondsSince(const timespec& then, const timespec& now) {
    return static_cast<double>(now.tv_sec - then.tv_sec) +
           static_cast<double>(now.tv_nsec - then.tv_nsec) / 1e9;
}

// The termination signals are blocked while this runs, so it never nests.
void OnTerminate(int signal) {
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    if (gTerminateSignal == 0) {
        gTerminateSignalAt = now;
        gTerminateSignal = signal;
        return;
    }
    if (SecondsSince(gTerminateSignalAt, now) < kOrderlyEndGrace_s) return;
    // Still running long after the first: the orderly end is stuck. The
    // signal stays blocked until this handler returns and then takes its
    // usual course.
    RestoreAndReraise(signal);
}

void OnCrash(int signal) {
    RestoreAndReraise(signal);
}

void Install(int index, int signal, void (*handler)(int), const sigset_t& mask, int flags) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    action.sa_mask = mask;
    action.sa_flags = flags;
    gSignals[index] = signal;
    ::sigaction(signal, &action, &gPrevious[index]);
}

}  // namespace

void InstallTerminalSignals(int fd, const termios& saved) {
    gTerminalFd = fd;
    gSavedTermios = saved;
    gTerminateSignal = 0;
    sigset_t terminateSignals, none;
    sigemptyset(&terminateSignals);
    sigemptyset(&none);
    for (int signal : kTerminateSignals) sigaddset(&terminateSignals, signal);
    int index = 0;
    for (int signal : kTerminateSignals) Install(index++, signal, OnTerminate, terminateSignals, 0);
    // A crash signal raised again inside its handler must act at once.
    for (int signal : kCrashSignals) Install(index++, signal, OnCrash, none, SA_NODEFER);
}

void RemoveTerminalSignals() {
    for (int i = 0; i < kSignalCount; ++i) ::sigaction(gSignals[i], &gPrevious[i], nullptr);
    gTerminalFd = -1;
}

int TerminateSignalReceived() {
    return gTerminateSignal;
}

}  // namespace hj
