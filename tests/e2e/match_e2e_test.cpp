// A match in the real program, in tmux: the questions answered, moves played
// from the keyboard and with the mouse, and QUIT with F1.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sim/sim_machine.h"
#include "tmux_session.h"

namespace hj {
namespace {

// The message lines of the sides, above and below the 4 x 4 board.
constexpr int kWhiteLine = 6, kBlackLine = 19;

// A click on a cell (rows and columns from 1) as an SGR mouse report.
void Click(const TmuxSession& tmux, int row, int col) {
    const std::string at = std::to_string(col) + ";" + std::to_string(row);
    tmux.SendKeys("\033[<0;" + at + "M", true);
    SleepMs(100);
    tmux.SendKeys("\033[<0;" + at + "m", true);
    SleepMs(600);
}

// The middle cell of a square of the 4 x 4 board (WHITE's home row at the top).
void ClickSquare(const TmuxSession& tmux, int boardRow, int boardCol) {
    Click(tmux, 3 * (boardRow - 1) + 8 + 1, 5 * (boardCol - 1) + 29 + 2);
}

void TypeMove(const TmuxSession& tmux, const std::string& digits) {
    for (char digit : digits) {
        tmux.SendKeys(std::string(1, digit), true);
        SleepMs(700);
    }
}

// Polls until line `index` (from 0) of the screen holds `text`.
bool LineShows(const TmuxSession& tmux, int index, const std::string& text) {
    for (int tries = 0; tries < 200; ++tries) {
        const std::vector<std::string> lines = Lines(tmux.Capture());
        if (static_cast<int>(lines.size()) > index &&
            lines[index].find(text) != std::string::npos) {
            return true;
        }
        SleepMs(50);
    }
    return false;
}

// The move is announced in the mover's message line and the other side is
// asked for its move; a moment later that prompt has discarded keys typed ahead.
bool MovePlayed(const TmuxSession& tmux, int moverLine, const std::string& move, int nextLine) {
    if (!LineShows(tmux, moverLine, move) || !LineShows(tmux, nextLine, "YOUR MOVE?")) {
        return false;
    }
    SleepMs(300);
    return true;
}

class MatchEndToEndTest : public testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    }
    ScratchFolder folder_;
};

TEST_F(MatchEndToEndTest, QuestionsMovesByKeyAndMouseThenQuit) {
    TmuxSession tmux(80, 25, folder_.Path().string(), ProgramCommand(HOPJIG_BINARY));
    ASSERT_TRUE(ReachFirstMove(tmux)) << tmux.Capture();

    // The side that opens is drawn at random; the other answers by mouse.
    const bool whiteFirst = Lines(tmux.Capture())[0].find("PLAYER: WHITE") != std::string::npos;
    const int firstLine = whiteFirst ? kWhiteLine : kBlackLine;
    const int secondLine = whiteFirst ? kBlackLine : kWhiteLine;
    if (whiteFirst) {
        TypeMove(tmux, "1121");
        ASSERT_TRUE(MovePlayed(tmux, firstLine, "1,1->2,1", secondLine)) << tmux.Capture();
        ClickSquare(tmux, 4, 4);
        ClickSquare(tmux, 3, 4);
        ASSERT_TRUE(MovePlayed(tmux, secondLine, "4,4->3,4", firstLine)) << tmux.Capture();
        TypeMove(tmux, "1222");
        ASSERT_TRUE(MovePlayed(tmux, firstLine, "1,2->2,2", secondLine)) << tmux.Capture();
    } else {
        TypeMove(tmux, "4434");
        ASSERT_TRUE(MovePlayed(tmux, firstLine, "4,4->3,4", secondLine)) << tmux.Capture();
        ClickSquare(tmux, 1, 1);
        ClickSquare(tmux, 2, 1);
        ASSERT_TRUE(MovePlayed(tmux, secondLine, "1,1->2,1", firstLine)) << tmux.Capture();
        TypeMove(tmux, "4333");
        ASSERT_TRUE(MovePlayed(tmux, firstLine, "4,3->3,3", secondLine)) << tmux.Capture();
    }
    ASSERT_TRUE(tmux.WaitFor("MOVE:    4")) << tmux.Capture();

    const std::vector<std::string> lines = Lines(tmux.Capture());
    ASSERT_GE(lines.size(), 25u);
    EXPECT_EQ(lines[0].substr(0, 50), std::string("GAME:    1  ROUND:    2  MOVE:    4  PLAYER: ") +
                                          (whiteFirst ? "BLACK" : "WHITE"))
        << lines[0];
    EXPECT_NE(lines[0].find("HOPJIG ONE"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[23].rfind("MATCHES: TIE:     0  WHITE:   0  BLACK:   0", 0), 0u) << lines[23];
    EXPECT_NE(lines[23].find("F3:WHITE=KBD F4:BLACK=KBD"), std::string::npos) << lines[23];
    EXPECT_EQ(lines[24].rfind("F1=QUIT F2=MUTE  F3/F4=WHITE/BLACK   F5=HELP F7/F8=LEVEL (2)", 0),
              0u)
        << lines[24];
    // The message line of the side to move prompts; the other one's shows its move.
    EXPECT_NE(lines[secondLine].find("YOUR MOVE?"), std::string::npos) << lines[secondLine];
    EXPECT_NE(lines[firstLine].find(whiteFirst ? "1,2->2,2" : "4,3->3,3"), std::string::npos)
        << lines[firstLine];

    ASSERT_TRUE(QuitWithF1(tmux)) << tmux.Capture();
    // The last screen stays in view (moved up a line by the shell's report).
    const std::string after = tmux.Capture();
    EXPECT_NE(after.find("F5=HELP F7/F8=LEVEL (2)"), std::string::npos) << after;

    // The unfinished game, the tally and the settings are in the folder.
    for (const char* name : {"HOPJIG.TMP", "HOPJIG.SCR", "HOPJIG.SET"}) {
        EXPECT_TRUE(std::filesystem::exists(folder_.Path() / name)) << name;
    }
}

TEST_F(MatchEndToEndTest, ARookGameFromTheQuestionsTakesASlide) {
    TmuxSession tmux(80, 25, folder_.Path().string(), ProgramCommand(HOPJIG_BINARY));
    ASSERT_TRUE(BeginWithTwoKeyboardPlayers(tmux)) << tmux.Capture();
    ASSERT_TRUE(Answer(tmux, "NO. OF BOARD ROWS (4,5,6)? ", "4"));
    ASSERT_TRUE(Answer(tmux, "NO. OF BOARD COLS (4,5,6,7,8)? ", "4"));
    ASSERT_TRUE(Answer(tmux, "HOP JIG TWO (Y/N)? ", "n"));
    ASSERT_TRUE(Answer(tmux, "ROOK OPTION (Y/N)? ", "y"));
    ASSERT_TRUE(Answer(tmux, "ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ", "n"));
    ASSERT_TRUE(Answer(tmux, "DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ", "1"));
    ASSERT_TRUE(tmux.WaitFor("YOUR MOVE?")) << tmux.Capture();
    SleepMs(300);

    // Whichever side opens slides a rook two squares up or down column 1.
    const bool whiteFirst = Lines(tmux.Capture())[0].find("PLAYER: WHITE") != std::string::npos;
    const int moverLine = whiteFirst ? kWhiteLine : kBlackLine;
    const int otherLine = whiteFirst ? kBlackLine : kWhiteLine;
    TypeMove(tmux, whiteFirst ? "1131" : "4121");
    ASSERT_TRUE(MovePlayed(tmux, moverLine, whiteFirst ? "1,1->3,1" : "4,1->2,1", otherLine))
        << tmux.Capture();
    ASSERT_TRUE(tmux.WaitFor("MOVE:    2")) << tmux.Capture();
    // The rook stands on its new square (the middle line of board row 3 or 2),
    // drawn with its letter.
    const std::vector<std::string> lines = Lines(tmux.Capture());
    const int squareLine = 3 * ((whiteFirst ? 3 : 2) - 1) + 8;
    ASSERT_GT(static_cast<int>(lines.size()), squareLine);
    EXPECT_NE(lines[squareLine].find('R'), std::string::npos) << tmux.Capture();

    ASSERT_TRUE(QuitWithF1(tmux)) << tmux.Capture();
}

// A click whose press and release the terminal sends in one write, as a quick
// tap or a remote link delivers it, counts once; keys sent behind it in the
// same write are taken after it.
TEST_F(MatchEndToEndTest, AClickInOneReadCountsOnceAndKeysBehindItFollow) {
    TmuxSession tmux(80, 25, folder_.Path().string(), ProgramCommand(HOPJIG_BINARY));
    ASSERT_TRUE(BeginWithTwoKeyboardPlayers(tmux)) << tmux.Capture();
    // A report far outside any screen is harmless.
    SleepMs(200);
    tmux.SendKeys("\033[<0;268435457;1M\033[<0;268435457;1m\033[<0;1;268435457m", true);
    ASSERT_TRUE(AnswerPlainFourByFour(tmux)) << tmux.Capture();
    if (Lines(tmux.Capture())[0].find("PLAYER: BLACK") != std::string::npos) {
        TypeMove(tmux, "4434");
        ASSERT_TRUE(MovePlayed(tmux, kBlackLine, "4,4->3,4", kWhiteLine)) << tmux.Capture();
    }

    // WHITE to move: a click on square 1,2 in one write.
    tmux.SendKeys("\033[<0;35;9M\033[<0;35;9m", true);
    ASSERT_TRUE(LineShows(tmux, kWhiteLine, "YOUR MOVE? 1,2-")) << tmux.Capture();

    // Start again; then a click on 1,1 and the digits of 2,1 in one write.
    tmux.SendKeys("Escape");
    ASSERT_TRUE(tmux.WaitFor("YOUR MOVE?")) << tmux.Capture();
    SleepMs(500);
    ASSERT_EQ(Lines(tmux.Capture())[kWhiteLine].find("1,2-"), std::string::npos) << tmux.Capture();
    tmux.SendKeys("\033[<0;31;9M\033[<0;31;9m21", true);
    ASSERT_TRUE(MovePlayed(tmux, kWhiteLine, "1,1->2,1", kBlackLine)) << tmux.Capture();

    ASSERT_TRUE(QuitWithF1(tmux)) << tmux.Capture();
}

// In a terminal larger than the screen, 100 x 30: the screen stands two rows
// down and ten columns in.
constexpr int kTop = 2, kLeft = 10;

// A click in the margin or the frame around the screen, or one the terminal
// cannot place, does not act at the nearest cell of the screen (here the
// digit 5 of the level question, straight below) nor where the pointer was.
TEST_F(MatchEndToEndTest, ClicksOutsideTheScreenAreIgnored) {
    TmuxSession tmux(100, 30, folder_.Path().string(), ProgramCommand(HOPJIG_BINARY));
    ASSERT_TRUE(BeginWithTwoKeyboardPlayers(tmux)) << tmux.Capture();
    ASSERT_TRUE(Answer(tmux, "NO. OF BOARD ROWS (4,5,6)? ", "4"));
    ASSERT_TRUE(Answer(tmux, "NO. OF BOARD COLS (4,5,6,7,8)? ", "4"));
    ASSERT_TRUE(Answer(tmux, "HOP JIG TWO (Y/N)? ", "n"));
    ASSERT_TRUE(Answer(tmux, "ROOK OPTION (Y/N)? ", "n"));
    ASSERT_TRUE(Answer(tmux, "QUEEN OPTION (Y/N)? ", "n"));
    ASSERT_TRUE(Answer(tmux, "ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ", "n"));
    ASSERT_TRUE(tmux.WaitFor("DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)?")) << tmux.Capture();
    SleepMs(300);
    const std::vector<std::string> lines = Lines(tmux.Capture());
    ASSERT_GT(lines.size(), static_cast<std::size_t>(kTop));
    // The 5 on screen row 1, column 27.
    ASSERT_EQ(lines[kTop].find("DIFFICULTY LEVEL"), static_cast<std::size_t>(kLeft));
    const std::string five = std::to_string(kLeft + 27);
    for (const std::string& press : std::vector<std::string>{
             "\033[<0;" + five + ";1M\033[<0;" + five + ";1m",               // the margin above
             "\033[<0;" + five + ";2M\033[<0;" + five + ";2m",               // the frame
             "\033[<0;0;0M\033[<0;0;0m",                                     // no place at all
             "\033[<0;" + five + ";31M\033[<0;" + five + ";31m",             // below the terminal
             "\033[<0;101;3M\033[<0;101;3m",                                 // right of it
             "\033[<0;5;3M\033[<32;" + five + ";3M\033[<0;" + five + ";3m",  // dragged in
         }) {
        tmux.SendKeys(press, true);
        SleepMs(200);
    }
    // The question still waits for its answer.
    tmux.SendKeys("3", true);
    ASSERT_TRUE(tmux.WaitFor("YOUR MOVE?")) << tmux.Capture();
    EXPECT_NE(tmux.Capture().find("F7/F8=LEVEL (3)"), std::string::npos) << tmux.Capture();
}

// Alt and a key arrive as Esc and the key in one write; no question takes
// them. Alt+D does not cancel a half-typed move, Alt+N does not confirm QUIT.
TEST_F(MatchEndToEndTest, AltAndAKeyIsNotEsc) {
    TmuxSession tmux(100, 30, folder_.Path().string(), ProgramCommand(HOPJIG_BINARY));
    ASSERT_TRUE(ReachFirstMove(tmux)) << tmux.Capture();
    const bool whiteFirst = Lines(tmux.Capture())[kTop].find("PLAYER: WHITE") != std::string::npos;
    const int firstLine = kTop + (whiteFirst ? kWhiteLine : kBlackLine);
    const int secondLine = kTop + (whiteFirst ? kBlackLine : kWhiteLine);
    const std::string move = whiteFirst ? "1121" : "4434";
    TypeMove(tmux, move.substr(0, 1));
    tmux.SendKeys("-H 1b 64");  // Esc d
    SleepMs(300);
    TypeMove(tmux, move.substr(1));
    ASSERT_TRUE(MovePlayed(tmux, firstLine, whiteFirst ? "1,1->2,1" : "4,4->3,4", secondLine))
        << tmux.Capture();

    tmux.SendKeys("F1");
    ASSERT_TRUE(tmux.WaitFor("QUIT?")) << tmux.Capture();
    SleepMs(300);
    tmux.SendKeys("-H 1b 6e");  // Esc n
    SleepMs(300);
    tmux.SendKeys("n", true);
    // Still playing: the other side's move.
    TypeMove(tmux, whiteFirst ? "4434" : "1121");
    ASSERT_TRUE(MovePlayed(tmux, secondLine, whiteFirst ? "4,4->3,4" : "1,1->2,1", firstLine))
        << tmux.Capture();
    EXPECT_EQ(tmux.Capture().find("EXITED"), std::string::npos) << tmux.Capture();
    ASSERT_TRUE(QuitWithF1(tmux)) << tmux.Capture();
}

// Flow control is off while the game runs: Ctrl+S does not stop the output
// (and with it the game), and neither it nor Ctrl+Q is a key, even in the
// middle of a move. The terminal has its flow control back afterwards.
TEST_F(MatchEndToEndTest, CtrlSAndCtrlQNeitherStopTheGameNorCountAsKeys) {
    const std::string command = "env TERM=xterm-256color " + ShellQuote(HOPJIG_BINARY) +
                                "; echo \"EXITED $?\"; echo \"FLOW $(stty -a | tr ' ;' '\\n\\n'"
                                " | grep -x -e ixon -e -ixon)\"; exec sleep 600";
    TmuxSession tmux(80, 25, folder_.Path().string(), command);
    ASSERT_TRUE(ReachFirstMove(tmux)) << tmux.Capture();
    const bool whiteFirst = Lines(tmux.Capture())[0].find("PLAYER: WHITE") != std::string::npos;
    const std::string move = whiteFirst ? "1121" : "4434";
    // Ctrl+S last: with flow control on, the move would not be seen.
    for (std::size_t i = 0; i < move.size(); ++i) {
        tmux.SendKeys(i % 2 == 0 ? "C-q" : "C-s");
        SleepMs(300);
        tmux.SendKeys(std::string(1, move[i]), true);
        SleepMs(400);
    }
    tmux.SendKeys("C-s");
    ASSERT_TRUE(MovePlayed(tmux, whiteFirst ? kWhiteLine : kBlackLine,
                           whiteFirst ? "1,1->2,1" : "4,4->3,4",
                           whiteFirst ? kBlackLine : kWhiteLine))
        << tmux.Capture();
    ASSERT_TRUE(QuitWithF1(tmux)) << tmux.Capture();
    ASSERT_TRUE(tmux.WaitFor("FLOW ")) << tmux.Capture();
    EXPECT_NE(tmux.Capture().find("FLOW ixon"), std::string::npos) << tmux.Capture();
}

}  // namespace
}  // namespace hj
