// The end of a game, the wait for the next one, QUIT and the end by signal.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "whole_program.h"

namespace hj::whole {
namespace {

// A 4 x 4 game of two keyboard players aborted at WHITE's first move.
WholeProgram& AbortedGame(WholeProgram& w) {
    return w.Key(KeyF(4)).Answer(4, 4, "NNN").Type("XYY");
}

Options Idle(double seconds) {
    Options options;
    options.idleLimit_s = seconds;
    return options;
}

TEST(EndOfGame, PromptAndCountdownOnRow21) {
    WholeProgram w(Idle(60));
    AbortedGame(w);
    ASSERT_EQ(w.Run(), End::ScriptUsedUp);
    EXPECT_EQ(w.Text(21, 26, 28), "PRESS ANY KEY FOR NEXT GAME ");
    EXPECT_EQ(w.Fg(21, 26), 1);
    EXPECT_EQ(w.Bg(21, 26), 7);
    EXPECT_EQ(w.Text(21, 25, 1), " ");
    EXPECT_EQ(w.Bg(21, 25), 1);
    // About a minute of the ten has gone.
    const int remaining = std::stoi(w.Text(21, 54, 3));
    EXPECT_GE(remaining, 535);
    EXPECT_LE(remaining, 545);
    EXPECT_EQ(w.Fg(21, 54), 4);
    EXPECT_EQ(w.Bg(21, 54), 7);
}

TEST(EndOfGame, MonochromePromptColours) {
    Options options = Idle(5);
    options.colour = false;
    WholeProgram w(options);
    AbortedGame(w);
    ASSERT_EQ(w.Run(), End::ScriptUsedUp);
    EXPECT_EQ(w.Fg(21, 26), 0);
    EXPECT_EQ(w.Bg(21, 26), 7);
    EXPECT_EQ(w.Fg(21, 54), 0);
}

TEST(EndOfGame, NextGameStartsAfterTenMinutesWithoutAKey) {
    for (const double idle : {590.0, 610.0}) {
        WholeProgram w(Idle(idle));
        AbortedGame(w);
        ASSERT_EQ(w.Run(), End::ScriptUsedUp);
        EXPECT_EQ(w.game().match.GameNumber, idle < 600 ? 1 : 2) << idle;
    }
}

TEST(EndOfGame, AClickEndsTheWait) {
    WholeProgram w;
    AbortedGame(w).Wait(3).Click(10, 10);
    ASSERT_EQ(w.Run(), End::ScriptUsedUp);
    EXPECT_EQ(w.game().match.GameNumber, 2);
}

TEST(EndOfGame, KeysTypedBeforeThePromptDoNotEndTheWait) {
    WholeProgram w;
    // While the result is held on the screen; F1 is off then and only queues a key.
    AbortedGame(w).Wait(-0.7).Key(' ').Wait(-0.8).Key(KeyF(1)).Wait(-0.9).Key('Y');
    ASSERT_EQ(w.Run(), End::ScriptUsedUp);
    EXPECT_EQ(w.game().match.GameNumber, 1);
    EXPECT_FALSE(w.game().match.QuitRequested);
    EXPECT_TRUE(w.Shows("PRESS ANY KEY FOR NEXT GAME"));
}

TEST(EndOfGame, AClickBeforeThePromptDoesNotEndTheWaitButOneAfterDoes) {
    for (const bool clickDuringTheWait : {false, true}) {
        SCOPED_TRACE(clickDuringTheWait);
        WholeProgram w;
        // While the result is held on the screen: a click and a key.
        AbortedGame(w).Wait(-0.7).Click(10, 10).Wait(-0.8).Key(' ');
        if (clickDuringTheWait) w.Wait(3).Click(10, 10);
        ASSERT_EQ(w.Run(), End::ScriptUsedUp);
        EXPECT_EQ(w.game().match.GameNumber, clickDuringTheWait ? 2 : 1);
    }
}

TEST(EndOfGame, SoundsOfTheResult) {
    Options options;
    options.sound = true;
    WholeProgram w(options);
    AbortedGame(w).Wait(3).Quit();
    ASSERT_EQ(w.Run(), End::Returned);
    // After the abort's questions: nine C notes alternating between two
    // octaves, then one tone from 1555 to 1855 Hz.
    const std::vector<double> tones = w.ToneFrequencies();
    std::size_t first = 0;
    for (std::size_t i = 0; i + 9 < tones.size(); ++i) {
        bool melody = true;
        for (std::size_t k = 1; k < 9 && melody; ++k) {
            const double ratio = tones[i + k] / tones[i + k - 1];
            melody = std::fabs(ratio - (k % 2 ? 2.0 : 0.5)) < 0.01;
        }
        if (melody) first = i;
    }
    ASSERT_GT(first, 0u) << "the melody was not played";
    EXPECT_GE(tones[first + 9], 1555);
    EXPECT_LE(tones[first + 9], 1855);
}

TEST(Quit, DuringAQuestionEndsAtOnceWithoutAGame) {
    WholeProgram w;
    w.Type("4").Quit();
    ASSERT_EQ(w.Run(), End::Returned);
    EXPECT_EQ(w.Text(1, 77, 4), "QUIT");
    EXPECT_FALSE(w.File("HOPJIG.TMP").has_value());
    EXPECT_TRUE(w.File("HOPJIG.SCR").has_value());
    EXPECT_TRUE(w.File("HOPJIG.SET").has_value());
    // The colours are back to grey on black; the screen stays.
    EXPECT_EQ(w.screen().Fg(), 7);
    EXPECT_EQ(w.screen().Bg(), 0);
    EXPECT_EQ(w.screen().Border(), 0);
}

TEST(Quit, FromThePromptForTheNextGame) {
    WholeProgram w;
    AbortedGame(w).Wait(3).Quit();
    ASSERT_EQ(w.Run(), End::Returned);
    EXPECT_FALSE(w.File("HOPJIG.TMP").has_value());
    EXPECT_EQ(w.game().match.GameNumber, 1);
}

// QUIT during a game saves it; the next run resumes it without asking its
// size or rules, but with the draw-offer and level questions.
TEST(Quit, DuringPlaySavesTheGameAndTheNextRunResumesIt) {
    WholeProgram first;
    first.Key(KeyF(4)).Answer(5, 6, "YNNN").Moves({{1, 3, 2, 4}}).Quit();
    ASSERT_EQ(first.Run(), End::Returned);
    EXPECT_EQ(first.Text(1, 77, 4), "QUIT");
    ASSERT_TRUE(first.File("HOPJIG.TMP").has_value());

    Options again;
    again.firstMover = 0;
    WholeProgram second(again);
    for (const char* name : {"HOPJIG.TMP", "HOPJIG.SET", "HOPJIG.SCR"}) {
        second.PutFile(name, *first.File(name));
    }
    second.Type("N2");
    ASSERT_EQ(second.Run(), End::ScriptUsedUp);
    const Game& g = second.game();
    EXPECT_EQ(g.engine.Rules.Rows, 5);
    EXPECT_EQ(g.engine.Rules.Cols, 6);
    EXPECT_TRUE(g.engine.Rules.RuleTwo);
    EXPECT_EQ(g.match.Level, 2);
    EXPECT_EQ(g.position, first.game().position);
    EXPECT_EQ(second.Text(1, 1, 50), "GAME:    1  ROUND:    1  MOVE:    2  PLAYER: BLACK");
    EXPECT_EQ(g.match.PlayerType[BLACK], kKeyboardPlayer);
}

TEST(Quit, ASignalDuringPlaySavesTheGame) {
    WholeProgram w;
    w.Key(KeyF(4)).Answer(4, 4, "NNN").Moves({{1, 1, 2, 1}}).Terminate();
    ASSERT_EQ(w.Run(), End::Terminated);
    EXPECT_TRUE(w.File("HOPJIG.TMP").has_value());
    EXPECT_TRUE(w.File("HOPJIG.SCR").has_value());
    EXPECT_TRUE(w.File("HOPJIG.SET").has_value());
}

}  // namespace
}  // namespace hj::whole
