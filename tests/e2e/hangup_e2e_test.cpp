// The terminal going away while a game is under way, in tmux: the window
// closed under an interactive shell, and termination signals coming in pairs
// the way a shell and the kernel send them. The game, the tally and the
// settings must be on disk afterwards, whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/sim/sim_machine.h"
#include "platform/termination_signals.h"
#include "rules/savegame.h"
#include "tmux_session.h"

namespace hj {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A process that has ended: gone, or a zombie that nobody has reaped yet.
bool Ended(pid_t pid) {
    if (::kill(pid, 0) != 0) return true;
    const std::string stat = ReadAll("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t name = stat.rfind(')');
    return name != std::string::npos && name + 2 < stat.size() && stat[name + 2] == 'Z';
}

bool WaitUntilEnded(pid_t pid, double timeout_s = 10) {
    for (int tries = 0; tries < timeout_s * 20; ++tries) {
        if (Ended(pid)) return true;
        SleepMs(50);
    }
    return Ended(pid);
}

// What that game leaves when it ends before its first move: the game, the
// tally and the settings, each whole, and nothing else.
void ExpectFilesOfTheFirstMove(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"HOPJIG.SCR", "HOPJIG.SET", "HOPJIG.TMP"}));
    EXPECT_EQ(ReadAll(folder / "HOPJIG.SCR"), " 0             0             0 \r\n");
    // Both sides at the keyboard, PauseTime 1, level 2.
    EXPECT_EQ(ReadAll(folder / "HOPJIG.SET").substr(0, 47),
              " 1             1             1             2 \r\n");
    SavedGame saved;
    EXPECT_TRUE(ReadSavedGame(ReadAll(folder / "HOPJIG.TMP"), saved));
    EXPECT_EQ(saved.Rows, 4);
    EXPECT_EQ(saved.Cols, 4);
    EXPECT_EQ(saved.MoveNumber, 1);
    EXPECT_EQ(saved.RoundNumber, 1);
    EXPECT_EQ(saved.SideToMove, saved.StartingSide);
}

class HangupEndToEndTest : public testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
        if (std::system("command -v bash >/dev/null 2>&1") != 0) GTEST_SKIP() << "no bash";
    }
};

// Closing the window: tmux closes the terminal, the shell passes its hangup on
// to the program and the kernel sends the program its own, a fraction of a
// millisecond apart.
TEST_F(HangupEndToEndTest, ClosingTheWindowOfAnInteractiveShellKeepsTheFiles) {
    for (int trial = 1; trial <= 3; ++trial) {
        SCOPED_TRACE(trial);
        ScratchFolder folder;
        TmuxSession tmux(80, 25, folder.Path(), "bash --norc --noprofile -i +o history");
        tmux.SendKeys("env TERM=xterm-256color " + ShellQuote(HOPJIG_BINARY), true);
        tmux.SendKeys("Enter");
        ASSERT_TRUE(ReachFirstMove(tmux)) << tmux.Capture();
        const pid_t program = ProgramPid(tmux);
        ASSERT_GT(program, 0);
        tmux.Tmux("kill-session -t e2e");
        ASSERT_TRUE(WaitUntilEnded(program));
        ExpectFilesOfTheFirstMove(folder.Path());
    }
}

// Two signals sent with kill() 0.4 ms apart, as a shell and the kernel send
// them and as a double Ctrl+C does; the program ends by the signal.
TEST_F(HangupEndToEndTest, ASecondSignalDoesNotCutTheSavesShort) {
    for (const int signal : {SIGHUP, SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        ScratchFolder folder;
        TmuxSession tmux(80, 25, folder.Path(), ProgramCommand(HOPJIG_BINARY));
        ASSERT_TRUE(ReachFirstMove(tmux)) << tmux.Capture();
        const pid_t program = ProgramPid(tmux);
        ASSERT_GT(program, 0);
        ASSERT_EQ(::kill(program, signal), 0);
        ::usleep(400);
        ::kill(program, signal);
        ASSERT_TRUE(tmux.WaitFor("EXITED ")) << tmux.Capture();
        EXPECT_NE(tmux.Capture().find("EXITED " + std::to_string(128 + signal)), std::string::npos)
            << tmux.Capture();
        ExpectFilesOfTheFirstMove(folder.Path());
    }
}

// The pane's terminal stops taking output, as a terminal does after Ctrl+S
// with flow control on, or when nobody reads the other side of its pty: the
// game's next drawing blocks. A termination signal must still save the game
// and end the program, the modes of the terminal put back.
TEST_F(HangupEndToEndTest, AStoppedTerminalDoesNotHoldUpTheSavesOrTheEnd) {
    ScratchFolder folder;
    TmuxSession tmux(80, 25, folder.Path(), ProgramCommand(HOPJIG_BINARY));
    ASSERT_TRUE(ReachFirstMove(tmux)) << tmux.Capture();
    const pid_t program = ProgramPid(tmux);
    ASSERT_GT(program, 0);
    const int pane = ::open(tmux.Display("#{pane_tty}").c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(pane, 0);
    // The game's modes: no line editing, no echo, no flow control.
    termios game;
    ASSERT_EQ(::tcgetattr(pane, &game), 0);
    EXPECT_EQ(game.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_EQ(game.c_iflag & IXON, 0u);
    ASSERT_EQ(::tcflow(pane, TCOOFF), 0);
    // The clock's next second is drawn, and that write waits.
    SleepMs(1500);
    ASSERT_EQ(::kill(program, SIGTERM), 0);
    bool ended = WaitUntilEnded(program, kOrderlyEndGrace_s + 1);
    if (!ended) {
        // A second signal after the grace ends even a stuck program at once.
        ::kill(program, SIGTERM);
        ended = WaitUntilEnded(program, 5);
    }
    termios after;
    const bool modesRead = ::tcgetattr(pane, &after) == 0;
    ::tcflow(pane, TCOON);
    ::close(pane);
    ASSERT_TRUE(ended) << "still running after two signals";
    ExpectFilesOfTheFirstMove(folder.Path());
    ASSERT_TRUE(modesRead);
    // Those of the shell again, as tmux set up the pane.
    EXPECT_EQ(after.c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO));
    EXPECT_EQ(after.c_iflag & IXON, static_cast<tcflag_t>(IXON));
    ASSERT_TRUE(tmux.WaitFor("EXITED 143")) << tmux.Capture();
}

}  // namespace
}  // namespace hj
