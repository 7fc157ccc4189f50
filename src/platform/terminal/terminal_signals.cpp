#include "platform/terminal/terminal_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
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
// How long the restore in a signal handler waits for a terminal to take it.
constexpr double kEmergencyWrite_s = 0.2;

// A signal handler can reach nothing but globals; these are written before the
// handlers are installed and read only by them.
int gTerminalFd = -1;
int gScreenFd = -1;
int gNullFd = -1;
termios gSavedTermios;
struct sigaction gPrevious[kCrashSignalCount];

double SecondsSince(const timespec& then) {
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec - then.tv_sec) +
           static_cast<double>(now.tv_nsec - then.tv_nsec) / 1e9;
}

void EmergencyRestore() {
    const int savedErrno = errno;
    DetachScreen();
    if (gTerminalFd >= 0) {
        // The library cannot be called here, so its work is done by hand: the
        // modes put back (at once, not after the output drains), the special
        // modes off and the alternate screen left.
        ::tcsetattr(gTerminalFd, TCSANOW, &gSavedTermios);
        static const char kLeaveAlternateScreen[] = "\033[?1049l";
        WriteWithin(gTerminalFd, kTerminalResetSequence, sizeof kTerminalResetSequence - 1,
                    kEmergencyWrite_s / 2);
        WriteWithin(gTerminalFd, kLeaveAlternateScreen, sizeof kLeaveAlternateScreen - 1,
                    kEmergencyWrite_s / 2);
    }
    errno = savedErrno;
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

void DetachScreen() {
    if (gScreenFd >= 0 && gNullFd >= 0) ::dup2(gNullFd, gScreenFd);
}

bool WriteWithin(int fd, const char* bytes, std::size_t count, double limit_s) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) return false;
    // The descriptor is shared with the shell, so it is non-blocking only
    // while this writes.
    if (!(flags & O_NONBLOCK)) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    timespec start;
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written > 0) {
            bytes += written;
            count -= static_cast<std::size_t>(written);
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;
        // No room: wait for some, but not past the limit.
        const double left_s = limit_s - SecondsSince(start);
        if (left_s <= 0) break;
        pollfd out{fd, POLLOUT, 0};
        ::poll(&out, 1, static_cast<int>(left_s * 1000) + 1);
    }
    if (!(flags & O_NONBLOCK)) ::fcntl(fd, F_SETFL, flags);
    return count == 0;
}

#if defined(__SANITIZE_ADDRESS__)
// In the sanitizer build a report ends the program without a signal. The
// terminal is put back before an address error's report is written, so that
// it stands on the ordinary screen, and, for every other report, before the
// program ends.
extern "C" void __asan_on_error() {
    EmergencyRestore();
}
#endif

void InstallTerminalSignals(int fd, const termios& saved, int screenFd) {
    gTerminalFd = fd;
    gSavedTermios = saved;
    gScreenFd = screenFd;
    gNullFd = screenFd >= 0 ? ::open("/dev/null", O_WRONLY | O_CLOEXEC) : -1;
    InstallTerminationSignals(EmergencyRestore, DetachScreen);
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
    gScreenFd = -1;
    if (gNullFd >= 0) ::close(gNullFd);
    gNullFd = -1;
}

}  // namespace hj
