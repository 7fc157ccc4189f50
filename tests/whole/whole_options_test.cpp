// The questions before a game: their rows, colours, answers and mouse
// choices, and which of them are skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "whole_program.h"

namespace hj::whole {
namespace {

TEST(Options, EachQuestionHasItsRowTextAndColour) {
    struct Case {
        std::string_view answers;  // rows, columns and the answers before the question
        int row;
        std::string_view text;
        int fg;
    };
    const std::vector<Case> cases = {
        {"", 5, "NO. OF BOARD ROWS (4,5,6)? ", 11},
        {"4", 6, "NO. OF BOARD COLS (4,5,6,7,8)? ", 11},
        {"44", 4, "HOP JIG TWO (Y/N)? ", 15},
        {"44N", 4, "ROOK OPTION (Y/N)? ", 14},
        {"44NN", 4, "QUEEN OPTION (Y/N)? ", 12},
        {"44NNN", 4, "ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ", 10},
        {"44YNN", 3, "CAPTURE OPTION (Y/N)? ", 10},
        {"44NY", 4, "ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ", 10},  // no queen question
        {"44NNNN", 1, "DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ", 14},
    };
    for (const Case& k : cases) {
        WholeProgram w;
        w.Type(k.answers.substr(0, std::min<std::size_t>(2, k.answers.size())));
        if (k.answers.size() > 2) w.Wait(1).Type(k.answers.substr(2));
        ASSERT_EQ(w.Run(), End::ScriptUsedUp);
        EXPECT_EQ(w.Text(k.row, 1, static_cast<int>(k.text.size())), k.text) << k.answers;
        EXPECT_EQ(w.Fg(k.row, 1), k.fg) << k.answers;
        EXPECT_EQ(w.Bg(k.row, 1), 1) << k.answers;
    }
}

TEST(Options, RowQuestionTakesOnlyItsDigitsByKeyOrClick) {
    WholeProgram w;
    // Keys out of range, then clicks on a comma, a parenthesis and a letter.
    w.Type("09A").Click(5, 21).Click(5, 19).Click(5, 1);
    ASSERT_EQ(w.Run(), End::ScriptUsedUp);
    EXPECT_EQ(w.Text(5, 1, 28), "NO. OF BOARD ROWS (4,5,6)?  ");
    EXPECT_EQ(w.Text(6, 1, 20), std::string(20, ' '));

    WholeProgram clicked;
    clicked.Type("09A").Click(5, 21).Click(5, 22);
    ASSERT_EQ(clicked.Run(), End::ScriptUsedUp);
    EXPECT_EQ(clicked.Text(5, 1, 28), "NO. OF BOARD ROWS (4,5,6)? 5");
    EXPECT_EQ(clicked.Fg(5, 28), 14);
    EXPECT_EQ(clicked.Text(6, 1, 31), "NO. OF BOARD COLS (4,5,6,7,8)? ");
    EXPECT_EQ(clicked.game().play.Rules.Rows, 5);
}

TEST(Options, BoardSizeAndGoalRows) {
    WholeProgram w;
    w.Type("59").Type("7");
    ASSERT_EQ(w.Run(), End::ScriptUsedUp);
    const RuleState& rules = w.game().play.Rules;
    EXPECT_EQ(rules.Rows, 5);
    EXPECT_EQ(rules.Cols, 7);
    EXPECT_EQ(rules.GoalRow[WHITE], 5);
    EXPECT_EQ(rules.GoalRow[BLACK], 1);
    // The size questions are cleared once answered.
    EXPECT_EQ(w.Text(4, 1, 19), "HOP JIG TWO (Y/N)? ");
    EXPECT_EQ(w.Text(5, 1, 40), std::string(40, ' '));
    EXPECT_EQ(w.Text(6, 1, 40), std::string(40, ' '));
}

TEST(Options, RookAnswerSwitchesALeftoverQueenOptionOff) {
    WholeProgram w;
    // Game 1 with queens, aborted; game 2 answers the rook question Y.
    w.Key(KeyF(4)).Answer(4, 4, "NNY").Type("XYY").Wait(3).Key(' ');
    w.Type("44").Wait(1).Type("NY");
    ASSERT_EQ(w.Run(), End::ScriptUsedUp);
    const RuleState& rules = w.game().play.Rules;
    EXPECT_EQ(w.game().match.GameNumber, 2);
    EXPECT_TRUE(rules.RookOption);
    EXPECT_FALSE(rules.QueenOption);
    EXPECT_EQ(w.Text(4, 1, 37), "ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ");
}

TEST(Options, CaptureOptionIsKeptWhenNotAsked) {
    WholeProgram w;
    w.Key(KeyF(4)).Answer(4, 4, "YNNY").Type("XYY").Wait(3).Key(' ');
    w.Answer(4, 4, "NNN");
    ASSERT_EQ(w.Run(), End::ScriptUsedUp);
    const RuleState& rules = w.game().play.Rules;
    EXPECT_FALSE(rules.RuleTwo);
    EXPECT_TRUE(rules.CaptureOption);
    EXPECT_TRUE(rules.PlainPieces);
}

TEST(Options, DrawOfferAnswer) {
    WholeProgram w;
    w.Answer(4, 4, "NNN", 'Y');
    ASSERT_EQ(w.Run(), End::ScriptUsedUp);
    EXPECT_TRUE(w.game().match.ComputerDrawOffers);
}

TEST(Options, TheDrawQuestionIsAskedAgainAfterAGameWithARefusedOffer) {
    WholeProgram w;
    // Game 1: WHITE offers a draw, BLACK refuses, WHITE resigns while the
    // countdown runs. Game 2 asks whether the computer may offer draws.
    w.Key(KeyF(4)).Answer(4, 4, "NNN").Type("DYN").Wait(1).Type("RYY").Wait(3).Key(' ');
    w.Type("44").Wait(1).Type("NNN");
    ASSERT_EQ(w.Run(), End::ScriptUsedUp) << w.EndReason();
    EXPECT_EQ(w.game().match.GameNumber, 2);
    EXPECT_EQ(w.game().match.MatchTally[BLACK], 1);
    EXPECT_EQ(w.Text(4, 1, 37), "ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ");

    WholeProgram answered;
    answered.Key(KeyF(4)).Answer(4, 4, "NNN").Type("DYN").Wait(1).Type("RYY").Wait(3).Key(' ');
    answered.Answer(4, 4, "NNN", 'Y');
    ASSERT_EQ(answered.Run(), End::ScriptUsedUp) << answered.EndReason();
    EXPECT_TRUE(answered.game().match.ComputerDrawOffers);
    EXPECT_FALSE(answered.game().draw.DrawRefused);
    EXPECT_FALSE(answered.Shows("DRAW IN"));
}

TEST(Options, TheBoardTurnedByTheSettingsTakesMovesInTheRowsItShows) {
    WholeProgram w;
    // Both sides at the keyboard, WHITE's home row at the bottom.
    w.PutFile("HOPJIG.SET", " 1             1             1             1 \r\n-1 \r\n");
    // Displayed row 4 is WHITE's home row 1; BLACK answers from displayed row 1.
    w.Answer(4, 4, "NNN").Moves({{4, 1, 3, 1}, {1, 4, 2, 4}}).Wait(2);
    ASSERT_EQ(w.Run(), End::ScriptUsedUp) << w.EndReason();
    const Position& p = w.game().position;
    EXPECT_EQ(p[2][1], -1);
    EXPECT_EQ(p[3][4], 1);
    EXPECT_EQ(w.Text(1, 1, 50), "GAME:    1  ROUND:    2  MOVE:    3  PLAYER: WHITE");
    // WHITE's message line is below the board, BLACK's above it.
    EXPECT_EQ(w.Text(20, 29, 11), "YOUR MOVE? ");
    EXPECT_EQ(w.Text(7, 29, 8), "1,4->2,4");
}

TEST(Options, LevelQuestionAsksAgainWithItsToneUntilADigit) {
    Options sound;
    sound.sound = true;
    WholeProgram w(sound);
    w.Type("44").Wait(1).Type("NNNN").Type("0A").Key(KeyHome).Type("3");
    ASSERT_EQ(w.Run(), End::ScriptUsedUp);
    const auto tones = w.ToneFrequencies();
    EXPECT_EQ(std::count(tones.begin(), tones.end(), 432.0), 4);
    EXPECT_EQ(w.game().match.Level, 3);
    EXPECT_EQ(w.Text(25, 46, 15), "F7/F8=LEVEL (3)");
}

TEST(Options, LevelByClickingItsDigit) {
    WholeProgram w;
    // The 7 of "(1,2,3,4,5,6,7,8,9)" is at column 31; the comma beside it does nothing.
    w.Type("44").Wait(1).Type("NNNN").Click(1, 32).Click(1, 31);
    ASSERT_EQ(w.Run(), End::ScriptUsedUp);
    EXPECT_EQ(w.game().match.Level, 7);
    EXPECT_EQ(w.game().match.MoveNumber, 1);
}

TEST(Options, ComputerAgainstComputerAsksNoSizeAndLaterNothing) {
    Options options;
    options.idleLimit_s = 20;
    WholeProgram w(options);
    // Both sides played by the computer: no size question, the rest is asked once.
    w.PutFile("HOPJIG.SET", " 2             2             1             1 \r\n");
    w.Type("NNNN1");
    // WHITE back to the keyboard to abort game 1, then to the computer again.
    w.Key(KeyF(3)).Wait(10).Type("XYY").Wait(3).Key(KeyF(3)).Key(' ');
    ASSERT_EQ(w.Run(), End::ScriptUsedUp);
    const Game& g = w.game();
    EXPECT_EQ(g.match.GameNumber, 2);
    EXPECT_EQ(g.match.MatchTally[0], 1);
    EXPECT_GE(g.play.Rules.Rows, 5);
    EXPECT_LE(g.play.Rules.Rows, 6);
    EXPECT_GE(g.play.Rules.Cols, 5);
    EXPECT_LE(g.play.Rules.Cols, 8);
    // Game 2 is played without a question.
    EXPECT_TRUE(g.match.GameInProgress || g.match.GameOver);
    EXPECT_GT(g.match.MoveNumber, 1);
}

}  // namespace
}  // namespace hj::whole
