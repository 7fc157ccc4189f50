// Termination signals sent to a process that has the terminal handlers in
// place, the way a shell and the kernel send them: with kill(), in quick pairs.
#include "platform/terminal/terminal_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>

namespace hj {
namespace {

// Runs `body` in a child process with the handlers installed over /dev/null,
// and returns how the child ended.
template <typename Body>
int InChild(Body body) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open("/dev/null", O_WRONLY);
        termios none{};
        InstallTerminalSignals(fd, none);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

void SleepSeconds(double seconds) {
    timespec wait{static_cast<time_t>(seconds),
                  static_cast<long>((seconds - static_cast<time_t>(seconds)) * 1e9)};
    while (::nanosleep(&wait, &wait) != 0) {
    }
}

// The saves that an orderly end makes take a few milliseconds; the signals
// that follow the first do not end the program meanwhile.
TEST(TerminalSignalsTest, ASecondSignalSoonAfterTheFirstIsIgnored) {
    for (const int signal : {SIGHUP, SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const int status = InChild([signal] {
            ::kill(::getpid(), signal);
            SleepSeconds(0.0004);
            ::kill(::getpid(), SIGHUP);
            ::kill(::getpid(), signal);
            SleepSeconds(0.1);  // a save under way
            return TerminateSignalReceived() == signal ? 7 : 8;
        });
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 7);
    }
}

// A program still running seconds after it was asked to end is stuck: the
// next signal ends it as that signal would.
TEST(TerminalSignalsTest, ASignalLongAfterTheFirstEndsAStuckProgram) {
    const int status = InChild([] {
        ::kill(::getpid(), SIGINT);
        SleepSeconds(kOrderlyEndGrace_s + 1);
        ::kill(::getpid(), SIGHUP);
        SleepSeconds(1);
        return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "exited with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGHUP);
}

}  // namespace
}  // namespace hj
