// The computer against itself in the real program, in tmux: a whole game on a
// 4 x 4 board at level 1 runs to its result with no key pressed after the
// questions.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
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

// The CPU time all threads of process `pid` have used, in seconds; negative
// when it cannot be read.
double CpuSeconds(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::size_t name = stat.rfind(')');
    if (name == std::string::npos) return -1;
    // After the name: the state (field 3) and on to utime and stime (14, 15).
    std::istringstream fields(stat.substr(name + 1));
    std::string skipped;
    for (int field = 3; field < 14; ++field) fields >> skipped;
    long long user = 0, system = 0;
    if (!(fields >> user >> system)) return -1;
    return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The cores the process keeps busy over about a second (1.0: one core).
double CoresBusyOverASecond(int pid) {
    const auto start = std::chrono::steady_clock::now();
    const double before = CpuSeconds(pid);
    SleepMs(1000);
    const double used = CpuSeconds(pid) - before;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return used / elapsed.count();
}

// Polls until the process has used `seconds` more CPU time than now.
bool WaitForCpuTime(int pid, double seconds, double timeout_s) {
    const double from = CpuSeconds(pid);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_s);
    while (std::chrono::steady_clock::now() < end) {
        if (CpuSeconds(pid) - from >= seconds) return true;
        SleepMs(50);
    }
    return false;
}

// Polls until `text` has left the screen.
bool WaitUntilGone(const TmuxSession& tmux, const std::string& text, double timeout_s = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_s);
    while (std::chrono::steady_clock::now() < end) {
        if (tmux.Capture().find(text) == std::string::npos) return true;
        SleepMs(50);
    }
    return false;
}

class ComputerEndToEndTest : public testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    }
    // Queens on 6 x 8 at level 9, both sides the computer's: a search of
    // minutes, its best line shown while the helpers search.
    bool StartQueensAtLevelNine(const TmuxSession& tmux) {
        std::ofstream(folder_.Path() / "HOPJIG.SET") << "1,2,.1,1\r\n";
        if (!PassTitle(tmux) || !Answer(tmux, "NO. OF BOARD ROWS (4,5,6)? ", "6") ||
            !Answer(tmux, "NO. OF BOARD COLS (4,5,6,7,8)? ", "8") ||
            !tmux.WaitFor("HOP JIG TWO (Y/N)?")) {
            return false;
        }
        tmux.SendKeys("F3");  // both sides played by the computer
        return tmux.WaitFor("F3:WHITE=CMP F4:BLACK=CMP") &&
               Answer(tmux, "HOP JIG TWO (Y/N)? ", "n") &&
               Answer(tmux, "ROOK OPTION (Y/N)? ", "n") &&
               Answer(tmux, "QUEEN OPTION (Y/N)? ", "y") &&
               Answer(tmux, "ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ", "n") &&
               Answer(tmux, "DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ", "9") &&
               tmux.WaitFor("BEST MOVE (", 30);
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
    TmuxSession tmux(80, 25, folder_.Path().string(),
                     "env HOPJIG_THREADS=4 " + ProgramCommand(HOPJIG_BINARY));
    ASSERT_TRUE(StartQueensAtLevelNine(tmux)) << tmux.Capture();
    tmux.SendKeys("Escape");
    ASSERT_TRUE(tmux.WaitFor("ACCEPT CURRENT BEST MOVE (Y/N)?", 30)) << tmux.Capture();
    SleepMs(300);
    tmux.SendKeys("y", true);
    // The move is played and the other side's search begins.
    ASSERT_TRUE(tmux.WaitFor("MOVE:    2", 30)) << tmux.Capture();
    ASSERT_TRUE(tmux.WaitFor("BEST MOVE (", 30)) << tmux.Capture();
    ASSERT_TRUE(QuitWithF1(tmux)) << tmux.Capture();
}

// While a question, the help or the quit box waits for the player during a
// search on several threads, the search's helpers wait too: the program keeps
// no core busy. Once it is answered the search goes on on the cores.
TEST_F(ComputerEndToEndTest, NoCoreIsKeptBusyWhileTheSearchWaitsForThePlayer) {
    std::ofstream(folder_.Path() / "HOPJIG.DOC") << "A PAGE OF HELP\r\n";
    TmuxSession tmux(80, 25, folder_.Path().string(),
                     "env HOPJIG_THREADS=4 " + ProgramCommand(HOPJIG_BINARY));
    ASSERT_TRUE(StartQueensAtLevelNine(tmux)) << tmux.Capture();
    const int program = ProgramPid(tmux);
    ASSERT_GT(program, 0);
    ASSERT_GE(CpuSeconds(program), 0);

    struct Case {
        const char* open;    // the key, a tmux key name
        const char* stands;  // what the screen shows meanwhile
        const char* answer;  // the key that lets the search go on
    };
    // A search that has run for a while is in iterations of seconds, longer
    // than the time looked at: helpers left to search would finish theirs
    // first. ESC comes last, as N to its question starts the search over.
    ASSERT_TRUE(WaitForCpuTime(program, 4, 60)) << tmux.Capture();
    for (const Case c : {Case{"F1", "QUIT?", "n"},
                         {"F5", "HIT SPACE BAR TO SCROLL, ESC TO EXIT", "Escape"},
                         {"!", "ABORT GAME AND START ANOTHER (Y/N)?", "n"},
                         {"Escape", "ACCEPT CURRENT BEST MOVE (Y/N)?", "n"}}) {
        SCOPED_TRACE(c.open);
        tmux.SendKeys(c.open);
        ASSERT_TRUE(tmux.WaitFor(c.stands, 30)) << tmux.Capture();
        // Not a speed figure: four searching threads keep several cores busy,
        // a program waiting for a key next to none.
        const double cores = CoresBusyOverASecond(program);
        EXPECT_LT(cores, 0.3) << c.stands;
        ASSERT_NE(tmux.Capture().find(c.stands), std::string::npos) << tmux.Capture();
        tmux.SendKeys(c.answer);
        ASSERT_TRUE(WaitUntilGone(tmux, c.stands)) << tmux.Capture();
        // The helpers search again.
        ASSERT_TRUE(WaitForCpuTime(program, 0.5, 60)) << tmux.Capture();
    }
    ASSERT_TRUE(QuitWithF1(tmux)) << tmux.Capture();
}

}  // namespace
}  // namespace hj
