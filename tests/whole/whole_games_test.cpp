// Whole games played on the simulated machine from the first question to the
// result: the message on row 22, the tally on row 24 and "HOPJIG.SCR".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "whole_program.h"

namespace hj::whole {
namespace {

const std::vector<Typed> kRuleOneWhiteFillsRow4 = {
    {1, 1, 2, 2}, {4, 2, 3, 1}, {2, 2, 3, 3}, {4, 1, 4, 2}, {1, 4, 2, 3}, {3, 1, 2, 2},
    {2, 3, 3, 4}, {4, 3, 3, 2}, {1, 3, 2, 4}, {4, 2, 3, 1}, {1, 2, 2, 3}, {2, 2, 1, 3},
    {3, 3, 4, 2}, {3, 2, 2, 2}, {2, 4, 3, 3}, {2, 2, 1, 2}, {2, 3, 3, 2}, {3, 1, 2, 2},
    {3, 2, 4, 1}, {2, 2, 1, 1}, {3, 3, 4, 3}, {4, 4, 3, 3}, {3, 4, 4, 4}};

// Rule set TWO on 4 x 4: the lone WHITE piece passes both BLACK pieces.
const std::vector<Typed> kRuleTwoBreakThrough = {{1, 2, 2, 3}, {4, 3, 3, 2}, {2, 3, 3, 4},
                                                 {3, 2, 2, 1}, {3, 4, 2, 3}, {2, 1, 1, 2},
                                                 {2, 3, 3, 4}, {4, 1, 3, 2}, {3, 4, 4, 3}};

// Rule set TWO on 4 x 4: afterwards BLACK, to move, has no move (one piece on
// its goal row, the other blocked by the lone piece).
const std::vector<Typed> kRuleTwoBlackStuck = {{1, 2, 2, 3}, {4, 3, 3, 4}, {2, 3, 3, 2},
                                               {3, 4, 2, 3}, {3, 2, 2, 1}, {2, 3, 1, 4},
                                               {2, 1, 3, 2}};

// Rule set ONE on 6 x 8, eleven rounds in which nothing is captured and no
// position repeats: WHITE advances in columns 1 to 4, BLACK in 5 to 8.
std::vector<Typed> ElevenQuietRounds() {
    std::vector<Typed> white, black, moves;
    for (int step = 0; step < 3; ++step) {
        for (int col = 1; col <= 4; ++col) white.push_back({1 + step, col, 2 + step, col});
        for (int col = 5; col <= 8; ++col) black.push_back({6 - step, col, 5 - step, col});
    }
    for (int round = 0; round < 11; ++round) {
        moves.push_back(white[round]);
        moves.push_back(black[round]);
    }
    return moves;
}

std::string Trimmed(std::string text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string Tally(int ties, int white, int black) {
    auto field = [](int n, int width) {
        std::string s = std::to_string(n);
        return std::string(width - s.size(), ' ') + s;
    };
    return "MATCHES: TIE:" + field(ties, 6) + "  WHITE:" + field(white, 4) +
           "  BLACK:" + field(black, 4);
}

std::string ScoreFile(int ties, int white, int black) {
    std::string line;
    for (int n : {ties, white, black}) {
        line.resize((line.size() + 13) / 14 * 14, ' ');
        line += ' ';
        line += std::to_string(n);
        line += ' ';
    }
    return line + "\r\n";
}

class WholeGameTest : public testing::Test {
  protected:
    // A keyboard player for BLACK too (F4), the answers of a plain game, and
    // WHITE to move first.
    WholeProgram& StartGame(int rows, int cols, std::string_view ruleAnswers) {
        w.Key(KeyF(4));
        return w.Answer(rows, cols, ruleAnswers);
    }
    // Past the result and into the wait for the next game, then QUIT.
    void QuitAfterResult() {
        w.Wait(3).Quit();
        ASSERT_EQ(w.Run(), End::Returned) << w.EndReason();
    }
    // The result on row 22, centred, with the game time of the clock.
    void ExpectResult(const std::string& resultWithoutTime) {
        const std::string expected =
            resultWithoutTime +
            " (TIME: " + std::to_string(static_cast<long>(w.game().clock.TotalTime)) + " SEC)";
        EXPECT_EQ(Trimmed(w.Row(22)), expected);
        EXPECT_EQ(w.Row(22).find_first_not_of(' ') + 1,
                  static_cast<std::size_t>(TextScreen::CentreColumn(expected.size())));
        EXPECT_FALSE(w.game().match.GameInProgress);
    }
    void ExpectTally(int ties, int white, int black) {
        EXPECT_EQ(w.Text(24, 1, 43), Tally(ties, white, black));
        EXPECT_EQ(w.File("HOPJIG.SCR"), ScoreFile(ties, white, black));
    }

    WholeProgram w;
};

TEST_F(WholeGameTest, RuleOneWonByFillingTheGoalRow) {
    ASSERT_EQ(CheckMoves(4, 4, false, false, WHITE, kRuleOneWhiteFillsRow4), "");
    StartGame(4, 4, "NNN").Moves(kRuleOneWhiteFillsRow4);
    QuitAfterResult();
    ExpectResult("WHITE WINS GAME NUMBER 1 IN 12 ROUNDS");
    ExpectTally(0, 1, 0);
    // The winner's colour, bright and blinking.
    const int start = static_cast<int>(w.Row(22).find('W')) + 1;
    EXPECT_EQ(w.Fg(22, start), w.game().colours.WhiteColor + 8 + 16);
    EXPECT_FALSE(w.File("HOPJIG.TMP").has_value());
    // QUIT confirmed at the prompt for the next game: marked on row 1, blinking.
    EXPECT_EQ(w.Text(1, 77, 4), "QUIT");
    EXPECT_EQ(w.Fg(1, 77), 7 + 8 + 16);
}

TEST_F(WholeGameTest, RuleTwoWonByTheLonePieceBreakingThrough) {
    ASSERT_EQ(CheckMoves(4, 4, true, false, WHITE, kRuleTwoBreakThrough), "");
    StartGame(4, 4, "YNNN").Moves(kRuleTwoBreakThrough);
    QuitAfterResult();
    ExpectResult("WHITE WINS GAME NUMBER 1 IN 5 ROUNDS");
    ExpectTally(0, 1, 0);
}

TEST_F(WholeGameTest, TheSideToMoveWithoutAMoveLoses) {
    ASSERT_EQ(CheckMoves(4, 4, true, false, WHITE, kRuleTwoBlackStuck), "");
    StartGame(4, 4, "YNNN").Moves(kRuleTwoBlackStuck);
    QuitAfterResult();
    // BLACK's turn came (move 8 of round 4) and found no move.
    EXPECT_EQ(w.game().match.MoveNumber, 8);
    EXPECT_EQ(w.game().match.SideToMove, BLACK);
    ExpectResult("WHITE WINS GAME NUMBER 1 IN 4 ROUNDS");
    ExpectTally(0, 1, 0);
}

TEST_F(WholeGameTest, ResignationAnsweredYesTwice) {
    StartGame(4, 4, "NNN").Type("RYY");
    QuitAfterResult();
    ExpectResult("BLACK WINS GAME NUMBER 1 IN 1 ROUND");
    ExpectTally(0, 0, 1);
}

TEST_F(WholeGameTest, ResignationWithdrawnAtAreYouSure) {
    StartGame(4, 4, "NNN").Type("RYN").Moves({{1, 1, 2, 1}});
    EXPECT_EQ(w.Run(), End::ScriptUsedUp);
    EXPECT_TRUE(w.game().match.GameInProgress);
    EXPECT_EQ(w.game().match.MoveNumber, 2);
    EXPECT_FALSE(w.File("HOPJIG.SCR").has_value());
}

TEST_F(WholeGameTest, AbortCountsAsATie) {
    StartGame(4, 4, "NNN").Moves({{1, 1, 2, 1}}).Type("XYY");
    QuitAfterResult();
    ExpectResult("DRAW IN GAME NUMBER 1 IN 1 ROUND");
    ExpectTally(1, 0, 0);
}

TEST_F(WholeGameTest, AbortAndStartAnotherGame) {
    StartGame(4, 4, "NNN").Type("!Y").Wait(3).Key(' ');
    EXPECT_EQ(w.Run(), End::ScriptUsedUp);
    // The next game asks its board size again.
    EXPECT_EQ(w.game().match.GameNumber, 2);
    EXPECT_EQ(w.Text(5, 1, 27), "NO. OF BOARD ROWS (4,5,6)? ");
    EXPECT_EQ(w.Text(24, 1, 43), Tally(1, 0, 0));
    EXPECT_EQ(w.File("HOPJIG.SCR"), ScoreFile(1, 0, 0));
}

TEST_F(WholeGameTest, TheNextGameIsOpenedByTheOtherSide) {
    StartGame(4, 4, "NNN").Type("XYY").Wait(3).Key(' ').Answer(4, 4, "NNN");
    ASSERT_EQ(w.Run(), End::ScriptUsedUp);
    EXPECT_EQ(w.game().match.StartingSide, BLACK);
    EXPECT_EQ(w.Text(1, 1, 50), "GAME:    2  ROUND:    1  MOVE:    1  PLAYER: BLACK");
    EXPECT_EQ(w.Text(20, 29, 11), "YOUR MOVE? ");
}

TEST_F(WholeGameTest, DrawOfferedAndAccepted) {
    StartGame(4, 4, "NNN").Moves({{1, 1, 2, 1}}).Type("DYY");
    QuitAfterResult();
    ExpectResult("DRAW IN GAME NUMBER 1 IN 1 ROUND");
    ExpectTally(1, 0, 0);
}

TEST_F(WholeGameTest, RefusedDrawEndsWhenTheCountdownRunsOut) {
    const std::vector<Typed> moves = ElevenQuietRounds();
    ASSERT_EQ(CheckMoves(6, 8, false, false, WHITE, moves), "");
    // WHITE offers at once, BLACK refuses: the countdown ends after BLACK's move
    // of round 11.
    StartGame(6, 8, "NNN").Type("DYN").Wait(1).Moves(moves);
    QuitAfterResult();
    const DrawState& draw = w.game().draw;
    EXPECT_TRUE(draw.DrawRefused);
    EXPECT_EQ(draw.DrawRefuser, BLACK);
    EXPECT_EQ(draw.DrawDeadline, 11);
    // The countdown beside the board: no rounds left.
    EXPECT_EQ(w.Text(13, 70, 7), "DRAW IN");
    EXPECT_EQ(w.Text(14, 70, 5), "    0");
    ExpectResult("DRAW IN GAME NUMBER 1 IN 11 ROUNDS");
    ExpectTally(1, 0, 0);
}

TEST_F(WholeGameTest, TalliesAddUpOverGamesAndRuns) {
    w.PutFile("HOPJIG.SCR", "1,2,3\r\n");
    StartGame(4, 4, "NNN").Type("RYY").Wait(3).Key(' ');
    w.Answer(4, 4, "NNN").Type("XYY");
    QuitAfterResult();
    EXPECT_EQ(w.game().match.GameNumber, 2);
    ExpectTally(2, 2, 4);
}

TEST_F(WholeGameTest, ACountAtTheLargestValueStaysThere) {
    w.PutFile("HOPJIG.SCR", " 32767         5             32767 \r\n");
    StartGame(4, 4, "NNN").Type("XYY");
    QuitAfterResult();
    EXPECT_EQ(w.Text(24, 1, 13), "MATCHES: TIE:");
    EXPECT_EQ(w.File("HOPJIG.SCR"), ScoreFile(32767, 5, 32767));
}

}  // namespace
}  // namespace hj::whole
