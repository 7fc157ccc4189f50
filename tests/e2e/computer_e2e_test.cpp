// The computer against itself in the real program, in tmux: a whole game on a
// 4 x 4 board at level 1 runs to its result with no key pressed after the
// questions.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sim/sim_machine.h"
#include "tmux_session.h"

namespace hj {
namespace {

// Polls until screen row 22 holds a result; returns that row, or "".
std::string WaitForResult(const TmuxSession& tmux, double timeout_s) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_s);
    while (std::chrono::steady_clock::now() < end) {
        const std::vector<std::string> lines = Lines(tmux.Capture());
        if (lines.size() > 21 && (lines[21].find("WINS") != std::string::npos ||
                                  lines[21].find("DRAW IN") != std::string::npos)) {
            return lines[21];
        }
        SleepMs(100);
    }
    return "";
}

class ComputerEndToEndTest : public testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    }
    ScratchFolder folder_;
};

TEST_F(ComputerEndToEndTest, ComputerAgainstComputerPlaysAWholeGame) {
    // WHITE from the keyboard until the board size is answered, BLACK by the
    // computer; each computer move held for a tenth of a second.
    std::ofstream(folder_.Path() / "HOPJIG.SET") << "1,2,.1,1\r\n";
    TmuxSession tmux(80, 25, folder_.Path().string(), ProgramCommand(HOPJIG_BINARY));
    ASSERT_TRUE(PassTitle(tmux)) << tmux.Capture();

    ASSERT_TRUE(Answer(tmux, "NO. OF BOARD ROWS (4,5,6)? ", "4"));
    ASSERT_TRUE(Answer(tmux, "NO. OF BOARD COLS (4,5,6,7,8)? ", "4"));
    ASSERT_TRUE(tmux.WaitFor("HOP JIG TWO (Y/N)?")) << tmux.Capture();
    tmux.SendKeys("F3");  // WHITE is played by the computer too
    ASSERT_TRUE(tmux.WaitFor("F3:WHITE=CMP F4:BLACK=CMP")) << tmux.Capture();
    // Rule set TWO: BLACK's pieces only go forward, so the game comes to an end.
    ASSERT_TRUE(Answer(tmux, "HOP JIG TWO (Y/N)? ", "y"));
    ASSERT_TRUE(Answer(tmux, "ROOK OPTION (Y/N)? ", "n"));
    ASSERT_TRUE(Answer(tmux, "QUEEN OPTION (Y/N)? ", "n"));
    ASSERT_TRUE(Answer(tmux, "CAPTURE OPTION (Y/N)? ", "n"));
    ASSERT_TRUE(Answer(tmux, "ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ", "n"));
    ASSERT_TRUE(Answer(tmux, "DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ", "1"));

    // From here on no key: the computer plays both sides to the result.
    const std::string result = WaitForResult(tmux, 45);
    ASSERT_NE(result, "") << tmux.Capture();
    EXPECT_NE(result.find("GAME NUMBER 1 IN "), std::string::npos) << result;
    const std::vector<std::string> lines = Lines(tmux.Capture());
    ASSERT_GE(lines.size(), 25u);
    EXPECT_NE(lines[0].find("HOPJIG TWO"), std::string::npos) << lines[0];
    // The computer's moves were announced with their values.
    bool announced = false;
    for (int line : {6, 19}) {  // the message lines above and below the 4 x 4 board
        announced = announced || lines[line].find("->") != std::string::npos;
    }
    EXPECT_TRUE(announced) << tmux.Capture();

    // QUIT at the wait for the next game ends the program at once.
    ASSERT_TRUE(tmux.WaitFor("PRESS ANY KEY FOR NEXT GAME")) << tmux.Capture();
    SleepMs(300);
    ASSERT_TRUE(QuitWithF1(tmux)) << tmux.Capture();
}

// A level-9 search on several threads answers the keyboard as the one-thread
// search does: ESC reaches its question, the accepted move is played, and
// QUIT during the next search ends the program.
TEST_F(ComputerEndToEndTest, EscapeAndQuitReachAParallelSearch) {
    std::ofstream(folder_.Path() / "HOPJIG.SET") << "1,2,.1,1\r\n";
    TmuxSession tmux(80, 25, folder_.Path().string(),
                     "env HOPJIG_THREADS=4 " + ProgramCommand(HOPJIG_BINARY));
    ASSERT_TRUE(PassTitle(tmux)) << tmux.Capture();
    ASSERT_TRUE(Answer(tmux, "NO. OF BOARD ROWS (4,5,6)? ", "6"));
    ASSERT_TRUE(Answer(tmux, "NO. OF BOARD COLS (4,5,6,7,8)? ", "8"));
    ASSERT_TRUE(tmux.WaitFor("HOP JIG TWO (Y/N)?")) << tmux.Capture();
    tmux.SendKeys("F3");  // both sides played by the computer
    ASSERT_TRUE(tmux.WaitFor("F3:WHITE=CMP F4:BLACK=CMP")) << tmux.Capture();
    ASSERT_TRUE(Answer(tmux, "HOP JIG TWO (Y/N)? ", "n"));
    ASSERT_TRUE(Answer(tmux, "ROOK OPTION (Y/N)? ", "n"));
    ASSERT_TRUE(Answer(tmux, "QUEEN OPTION (Y/N)? ", "y"));
    ASSERT_TRUE(Answer(tmux, "ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ", "n"));
    ASSERT_TRUE(Answer(tmux, "DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ", "9"));

    // Queens on 6 x 8 at level 9 think for minutes: the best line shows while
    // the helpers search.
    ASSERT_TRUE(tmux.WaitFor("BEST MOVE (", 30)) << tmux.Capture();
    tmux.SendKeys("Escape");
    ASSERT_TRUE(tmux.WaitFor("ACCEPT CURRENT BEST MOVE (Y/N)?", 30)) << tmux.Capture();
    SleepMs(300);
    tmux.SendKeys("y", true);
    // The move is played and the other side's search begins.
    ASSERT_TRUE(tmux.WaitFor("MOVE:    2", 30)) << tmux.Capture();
    ASSERT_TRUE(tmux.WaitFor("BEST MOVE (", 30)) << tmux.Capture();
    ASSERT_TRUE(QuitWithF1(tmux)) << tmux.Capture();
}

}  // namespace
}  // namespace hj
