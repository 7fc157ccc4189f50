// Termination signals sent to the game in its window, as a shell and the
// kernel send them: with kill(), in quick pairs.
#include "platform/window/window_signals.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>

#include "platform/terminal/terminal_signals.h"

namespace hj {
namespace {

// Runs `body` in a child process with the handlers installed, and returns how
// the child ended.
template <typename Body>
int InChild(Body body) {
    const pid_t child = ::fork();
    if (child == 0) {
        InstallWindowSignals();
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

TEST(WindowSignalsTest, ASecondSignalSoonAfterTheFirstIsIgnored) {
    for (const int signal : {SIGHUP, SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const int status = InChild([signal] {
            ::kill(::getpid(), signal);
            ::kill(::getpid(), SIGHUP);
            ::kill(::getpid(), signal);
            SleepSeconds(0.1);  // a save under way
            return WindowSignalReceived() == signal ? 7 : 8;
        });
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 7);
    }
}

TEST(WindowSignalsTest, ASignalLongAfterTheFirstEndsAStuckProgram) {
    const int status = InChild([] {
        ::kill(::getpid(), SIGTERM);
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
