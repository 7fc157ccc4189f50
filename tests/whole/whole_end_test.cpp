// The end of a game, the wait for the next one, QUIT and the end by signal.
#include <gtest/gtest.h>

#include <algorithm>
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

// The melodies at the pitches of their notes, octave 3 starting at middle C:
// the abort's G#, G, F#, F, E, D, C of octave 3 when the game is abandoned
// with "!", then the result's nine C notes between octaves 3 and 4, then one
// tone from 1555 to 1855 Hz.
TEST(EndOfGame, SoundsOfTheResult) {
    const std::vector<double> abortMelody = {415.305, 391.995, 369.994, 349.228,
                                             329.628, 293.665, 261.626};
    std::vector<double> endMelody;
    for (int i = 0; i < 9; ++i) endMelody.push_back(i % 2 ? 523.251 : 261.626);
    struct Case {
        const char* keys;
        bool abortMelody;
    } cases[] = {{"XYY", false}, {"!Y", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Options options;
        options.sound = true;
        WholeProgram w(options);
        w.Key(KeyF(4)).Answer(4, 4, "NNN").Type(c.keys).Wait(3).Quit();
        ASSERT_EQ(w.Run(), End::Returned);
        EXPECT_TRUE(w.Shows("DRAW IN GAME NUMBER 1"));
        std::vector<double> melodies = c.abortMelody ? abortMelody : std::vector<double>{};
        melodies.insert(melodies.end(), endMelody.begin(), endMelody.end());
        const std::vector<double> tones = w.ToneFrequencies();
        const auto same = [](double a, double b) { return std::fabs(a - b) < 0.01; };
        const auto first =
            std::search(tones.begin(), tones.end(), melodies.begin(), melodies.end(), same);
        ASSERT_NE(first, tones.end()) << "the melodies were not played at their pitches";
        const auto after = first + static_cast<std::ptrdiff_t>(melodies.size());
        ASSERT_NE(after, tones.end());
        EXPECT_GE(*after, 1555);
        EXPECT_LE(*after, 1855);
    }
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
    EXPECT_EQ(g.play.Rules.Rows, 5);
    EXPECT_EQ(g.play.Rules.Cols, 6);
    EXPECT_TRUE(g.play.Rules.RuleTwo);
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
