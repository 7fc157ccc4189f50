#include "platform/terminal/terminal_signals.h"

#include <unistd.h>

#include <csignal>
#include <cstring>

#include "platform/termination_signals.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace hj {

// Mouse modes off, cursor shown, colours reset, keypad mode off.
const char kTerminalResetSequence[] =
    "\033[?1003l\033[?1006l\033[?1002l\033[?1000l\033[?25h\033[0m\033[?1l\033>";

namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT};
constexpr int kCrashSignalCount = 6;

// A signal handler can reach nothing but globals; these are written before the
// handlers are installed and read only by them.
int gTerminalFd = -1;
termios gSavedTermios;
struct sigaction gPrevious[kCrashSignalCount];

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
void OnCrash(int signal) {
    EmergencyRestore();
    for (int i = 0; i < kCrashSignalCount; ++i) {
        if (kCrashSignals[i] == signal) ::sigaction(signal, &gPrevious[i], nullptr);
    }
    ::raise(signal);
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// In the sanitizer build a report ends the program without a signal. The
// terminal is put back before an address error's report is written, so that
// it stands on the ordinary screen, and, for every other report, before the
// program ends.
extern "C" void __asan_on_error() {
    EmergencyRestore();
}
#endif

void InstallTerminalSignals(int fd, const termios& saved) {
    gTerminalFd = fd;
    gSavedTermios = saved;
    InstallTerminationSignals(EmergencyRestore);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(EmergencyRestore);
#endif
    // A crash signal raised again inside its handler must act at once.
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnCrash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_NODEFER;
    for (int i = 0; i < kCrashSignalCount; ++i)
        ::sigaction(kCrashSignals[i], &action, &gPrevious[i]);
}

void RemoveTerminalSignals() {
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(nullptr);
#endif
    for (int i = 0; i < kCrashSignalCount; ++i)
        ::sigaction(kCrashSignals[i], &gPrevious[i], nullptr);
    RemoveTerminationSignals();
    gTerminalFd = -1;
}

}  // namespace hj
