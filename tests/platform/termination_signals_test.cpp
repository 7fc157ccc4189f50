// Termination signals sent to a process that has a back end's handlers in
// place, the way a shell and the kernel send them: with kill(), in quick pairs.
#include "platform/termination_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <ostream>
#include <string>

#include "platform/terminal/terminal_signals.h"

namespace hj {
namespace {

// The handlers as a back end installs them.
struct BackEnd {
    const char* name;
    void (*install)(int terminalFd);
    // A stuck program is ended with the terminal's modes switched off first.
    bool restoresTerminal;
};

const BackEnd kBackEnds[] = {
    {"Terminal",
     [](int terminalFd) {
         termios none{};
         InstallTerminalSignals(terminalFd, none);
     },
     true},
    {"Window", [](int) { InstallTerminationSignals(); }, false},
};

void PrintTo(const BackEnd& backEnd, std::ostream* out) {
    *out << backEnd.name;
}

// A child process with the handlers installed, its terminal a pipe to read.
struct Child {
    pid_t pid;
    int terminal;  // the read end
};

template <typename Body>
Child StartChild(const BackEnd& backEnd, Body body) {
    int pipeFds[2];
    EXPECT_EQ(::pipe(pipeFds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        backEnd.install(pipeFds[1]);
        ::_exit(body());
    }
    ::close(pipeFds[1]);
    return Child{pid, pipeFds[0]};
}

// How the child ended, and what it wrote to its terminal.
int WaitFor(const Child& child, std::string& written) {
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    char bytes[256];
    ssize_t count;
    while ((count = ::read(child.terminal, bytes, sizeof bytes)) > 0) {
        written.append(bytes, static_cast<std::size_t>(count));
    }
    ::close(child.terminal);
    return status;
}

void SleepSeconds(double seconds) {
    timespec wait{static_cast<time_t>(seconds),
                  static_cast<long>((seconds - static_cast<time_t>(seconds)) * 1e9)};
    while (::nanosleep(&wait, &wait) != 0) {
    }
}

class TerminationSignalsTest : public testing::TestWithParam<BackEnd> {};

// The saves that an orderly end makes take a few milliseconds; the signals
// that follow the first, at once or a moment later, do not end the program
// meanwhile.
TEST_P(TerminationSignalsTest, ASecondSignalSoonAfterTheFirstIsIgnored) {
    for (const double gap_s : {0.0, 0.0004}) {
        for (const int signal : {SIGHUP, SIGINT, SIGTERM}) {
            SCOPED_TRACE(testing::Message() << "signal " << signal << ", gap " << gap_s);
            const Child child = StartChild(GetParam(), [signal, gap_s] {
                ::kill(::getpid(), signal);
                if (gap_s > 0) SleepSeconds(gap_s);
                ::kill(::getpid(), SIGHUP);
                ::kill(::getpid(), signal);
                SleepSeconds(0.1);  // a save under way
                return TerminationSignalReceived() == signal ? 7 : 8;
            });
            std::string written;
            const int status = WaitFor(child, written);
            ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
            EXPECT_EQ(WEXITSTATUS(status), 7);
            EXPECT_EQ(written, "");
        }
    }
}

// A program still running seconds after it was asked to end is stuck: the
// next signal ends it as that signal would.
TEST_P(TerminationSignalsTest, ASignalLongAfterTheFirstEndsAStuckProgram) {
    // Both at once, to wait out the grace period only once.
    const int firstSignals[] = {SIGINT, SIGTERM};
    Child children[2];
    for (int i = 0; i < 2; ++i) {
        const int first = firstSignals[i];
        children[i] = StartChild(GetParam(), [first] {
            ::kill(::getpid(), first);
            SleepSeconds(kOrderlyEndGrace_s + 1);
            ::kill(::getpid(), SIGHUP);
            SleepSeconds(1);
            return 0;
        });
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(firstSignals[i]);
        std::string written;
        const int status = WaitFor(children[i], written);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exited with " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), SIGHUP);
        if (GetParam().restoresTerminal) {
            EXPECT_EQ(written.rfind(kTerminalResetSequence, 0), 0u) << written;
        } else {
            EXPECT_EQ(written, "");
        }
    }
}

// A terminal whose output is stopped (flow control, or nobody reading the
// other side of the pty) takes no byte of the restore: the stuck program
// still ends at once, with the terminal's modes put back.
TEST(TerminalSignalsTest, AStoppedTerminalDoesNotHoldUpTheEndOfAStuckProgram) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string slavePath = ::ptsname(master);
    const int slave = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    termios before;
    ASSERT_EQ(::tcgetattr(slave, &before), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(master);
        InstallTerminalSignals(slave, before, ::dup(slave));
        // The game's modes, then the terminal stops taking output.
        termios game = before;
        game.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        ::tcsetattr(slave, TCSANOW, &game);
        ::tcflow(slave, TCOOFF);
        ::kill(::getpid(), SIGTERM);
        for (;;) SleepSeconds(1);  // stuck
    }
    SleepSeconds(kOrderlyEndGrace_s + 0.5);
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    // Ends within a second or so; a generous limit for a loaded machine.
    int status = 0;
    pid_t ended = 0;
    for (int tries = 0; tries < 200 && ended == 0; ++tries) {
        ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == 0) SleepSeconds(0.05);
    }
    if (ended == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        ADD_FAILURE() << "still running 10 s after the second signal";
    } else {
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGTERM);
    }
    termios after;
    ASSERT_EQ(::tcgetattr(slave, &after), 0);
    EXPECT_EQ(after.c_lflag & (ICANON | ECHO), before.c_lflag & (ICANON | ECHO));
    ::close(slave);
    ::close(master);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, TerminationSignalsTest, testing::ValuesIn(kBackEnds),
                         [](const testing::TestParamInfo<BackEnd>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace hj
