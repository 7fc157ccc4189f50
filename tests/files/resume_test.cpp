// The whole program on the simulated machine: a game left with QUIT or ended by
// a signal resumes at the next start, and the settings carry over.
#include <gtest/gtest.h>

#include <string>

#include "files_fixture.h"
#include "platform/keys.h"
#include "rules/number_layout.h"
#include "rules/savegame.h"
#include "whole_program.h"

namespace hj {
namespace {

using whole::End;
using whole::WholeProgram;

// Starts a second run in the data files the first one left.
void CarryFiles(const WholeProgram& from, WholeProgram& to) {
    for (const char* name : {"HOPJIG.TMP", "HOPJIG.SET", "HOPJIG.SCR"}) {
        if (const auto bytes = from.File(name)) to.PutFile(name, *bytes);
    }
}

// A first game on 4 x 5 under rule set ONE: WHITE (keyboard) plays one move,
// BLACK (the computer) answers, and WHITE's next move is being asked.
void PlayTwoMoves(WholeProgram& run) {
    run.Answer(4, 5, "NNN", 'N', 1);
    run.Moves({{1, 1, 2, 1}});
    run.Wait(4);
}

void ExpectResumedLikeSaved(WholeProgram& first, WholeProgram& second) {
    const Game& a = first.game();
    const Game& b = second.game();
    EXPECT_EQ(b.position, a.position);
    EXPECT_EQ(Rows(b), Rows(a));
    EXPECT_EQ(Cols(b), Cols(a));
    EXPECT_EQ(b.match.SideToMove, a.match.SideToMove);
    EXPECT_EQ(b.match.StartingSide, a.match.StartingSide);
    EXPECT_EQ(b.match.RoundNumber, a.match.RoundNumber);
    EXPECT_EQ(b.match.MoveNumber, a.match.MoveNumber);
    EXPECT_EQ(b.play.History.Index, a.play.History.Index);
    // The game time goes on from the saved value; the side clocks start at 0.
    EXPECT_GT(b.clock.TotalTime, a.clock.TotalTime);
    EXPECT_LT(b.clock.SideTime[WHITE] + b.clock.SideTime[BLACK],
              b.clock.TotalTime - a.clock.TotalTime + 1);
}

TEST(Resume, AGameLeftWithQuitDuringAMoveResumesWhereItStood) {
    WholeProgram first;
    PlayTwoMoves(first);
    first.Quit();
    ASSERT_EQ(first.Run(), End::Returned) << first.EndReason();
    ASSERT_TRUE(first.File("HOPJIG.TMP"));
    EXPECT_EQ(first.game().match.SideToMove, WHITE);
    EXPECT_EQ(first.game().match.MoveNumber, 3);

    // Only the draw-offer and level questions are asked; then WHITE's move.
    WholeProgram second;
    CarryFiles(first, second);
    second.Key('N').Key('1').Wait(3);
    EXPECT_EQ(second.Run(), End::ScriptUsedUp) << second.EndReason();
    EXPECT_TRUE(second.Shows("YOUR MOVE? "));
    EXPECT_EQ(second.Text(1, 1, 35), "GAME:    1  ROUND:    2  MOVE:    3");
    ExpectResumedLikeSaved(first, second);
}

TEST(Resume, QuitDuringTheComputersSearchSavesThePositionOfThatTurn) {
    WholeProgram first;
    first.Answer(6, 8, "NNN", 'N', 9);  // a search that outlasts the QUIT keys
    first.Moves({{1, 1, 2, 1}});
    // WHITE's move is shown when the half-second pause after its last digit
    // ends at a clock tick; BLACK's search starts about 0.535 s after that digit
    // and F1 comes 10 ms later (a longer search only makes the test slower).
    first.gap_s = 0.05;
    first.Wait(-0.455).Quit();
    ASSERT_EQ(first.Run(), End::Returned) << first.EndReason();
    EXPECT_TRUE(first.game().search.StopThink);
    EXPECT_EQ(first.game().search.StopReason, StopCause::Quit);
    SavedGame saved;
    ASSERT_TRUE(ReadSavedGame(first.File("HOPJIG.TMP").value_or(""), saved));
    EXPECT_EQ(saved.SideToMove, BLACK);
    EXPECT_EQ(saved.MoveNumber, 2);
    EXPECT_EQ(saved.RoundNumber, 1);
    EXPECT_EQ(saved.Board, first.game().position);
    EXPECT_EQ(saved.Board[2][1], -1);

    // The computer plays BLACK's move of that turn, then WHITE is asked.
    WholeProgram second;
    CarryFiles(first, second);
    second.Key('N').Key('1').Wait(4);
    EXPECT_EQ(second.Run(), End::ScriptUsedUp) << second.EndReason();
    EXPECT_EQ(second.Text(1, 1, 35), "GAME:    1  ROUND:    2  MOVE:    3");
    EXPECT_TRUE(second.Shows("YOUR MOVE? "));
    EXPECT_EQ(second.game().play.History.Index, 2);
}

TEST(Resume, AGameEndedBySignalResumesLikeOneLeftWithQuit) {
    WholeProgram first;
    PlayTwoMoves(first);
    first.Terminate();
    ASSERT_EQ(first.Run(), End::Terminated) << first.EndReason();
    ASSERT_TRUE(first.File("HOPJIG.TMP"));
    EXPECT_TRUE(first.File("HOPJIG.SET"));
    EXPECT_TRUE(first.File("HOPJIG.SCR"));

    WholeProgram second;
    CarryFiles(first, second);
    second.Key('N').Key('1').Wait(3);
    EXPECT_EQ(second.Run(), End::ScriptUsedUp) << second.EndReason();
    EXPECT_EQ(second.Text(1, 1, 35), "GAME:    1  ROUND:    2  MOVE:    3");
    ExpectResumedLikeSaved(first, second);
}

TEST(Resume, ASignalWhileTheComputersMoveIsShownSavesTheTurnAfterIt) {
    WholeProgram first;
    first.Answer(4, 5, "NNN", 'N', 1);
    first.Moves({{1, 1, 2, 1}});
    // BLACK's turn starts half a second after WHITE's last digit, holds for the
    // pause time (1.0 s), and its move then stays on screen for another second.
    first.Wait(1.0).Terminate();
    ASSERT_EQ(first.Run(), End::Terminated) << first.EndReason();
    SavedGame saved;
    ASSERT_TRUE(ReadSavedGame(first.File("HOPJIG.TMP").value_or(""), saved));
    EXPECT_EQ(saved.SideToMove, WHITE);
    EXPECT_EQ(saved.MoveNumber, 3);
    EXPECT_EQ(saved.RoundNumber, 2);
    EXPECT_EQ(saved.Board, first.game().position);
    EXPECT_EQ(saved.History.Index, 2);
    EXPECT_EQ(saved.History.Slot[2], first.game().position);

    WholeProgram second;
    CarryFiles(first, second);
    second.Key('N').Key('1').Wait(2);
    EXPECT_EQ(second.Run(), End::ScriptUsedUp) << second.EndReason();
    EXPECT_EQ(second.Text(1, 1, 35), "GAME:    1  ROUND:    2  MOVE:    3");
    EXPECT_TRUE(second.Shows("YOUR MOVE? "));
}

TEST(Resume, ARookGameSlidesOnAndTheNextPlainGameDoesNot) {
    // A rook game on 4 x 4 with both sides at the keyboard, left after WHITE's
    // first move.
    WholeProgram first;
    first.Key(KeyF(4)).Answer(4, 4, "NY").Moves({{1, 1, 2, 1}}).Wait(2).Quit();
    ASSERT_EQ(first.Run(), End::Returned) << first.EndReason();
    SavedGame saved;
    ASSERT_TRUE(ReadSavedGame(first.File("HOPJIG.TMP").value_or(""), saved));
    EXPECT_TRUE(saved.RookOption);
    EXPECT_FALSE(saved.PlainPieces);

    // Resumed, BLACK slides two squares and WHITE, to move, resigns (had the
    // slide been refused, BLACK would have resigned). The next game, plain and
    // opened by BLACK, refuses the same slide.
    WholeProgram second;
    CarryFiles(first, second);
    second.Key('N').Key('1').Wait(1).Moves({{4, 4, 2, 4}}).Wait(1);
    second.Type("RYY").Wait(3).Key(' ');
    second.Answer(4, 4, "NNN").Moves({{4, 4, 2, 4}}).Wait(2);
    ASSERT_EQ(second.Run(), End::ScriptUsedUp) << second.EndReason();
    const Game& g = second.game();
    EXPECT_EQ(g.match.GameNumber, 2);
    EXPECT_EQ(g.match.MatchTally[BLACK], 1) << "WHITE resigned the resumed game";
    EXPECT_FALSE(g.match.Resumed);
    EXPECT_EQ(g.play.Rules.PieceKind, 1);
    EXPECT_EQ(g.position[4][4], 1);
    EXPECT_EQ(g.position[2][4], 0);
    EXPECT_EQ(second.Text(1, 1, 50), "GAME:    2  ROUND:    1  MOVE:    1  PLAYER: BLACK");
}

// The hand-written saved game (BLACK, the computer, to move) with a refused draw
// offer counting down.
std::string SavedGameWithDrawCountdown() {
    SavedGame saved;
    EXPECT_TRUE(ReadSavedGame(FixtureBytes("HOPJIG.TMP"), saved));
    saved.DrawRefused = true;
    saved.DrawRefuser = WHITE;
    saved.DrawDeadline = 11;
    return WriteSavedGame(saved);
}

// The hand-written saved game with its move and round counts (line 3) replaced.
std::string SavedGameWithCounts(int moves, int rounds) {
    const std::string fixture = FixtureBytes("HOPJIG.TMP");
    const std::size_t line3 = fixture.find("\r\n", fixture.find("\r\n") + 2) + 2;
    const std::size_t line4 = fixture.find("\r\n", line3) + 2;
    return fixture.substr(0, line3) +
           ItemLine().Add(FormatInteger(moves)).Add(FormatInteger(rounds)).Text() +
           fixture.substr(line4);
}

TEST(Resume, CountsGoOnPastTheLargest16BitValueAndAreSavedWhole) {
    struct Case {
        int moves, rounds;          // of BLACK's turn, the one saved
        std::string_view turnLine;  // at WHITE's turn after it
        int savedMoves, savedRounds;
    };
    const Case cases[] = {
        {32767, 32767, "GAME:    1  ROUND:32768  MOVE:32768  PLAYER: WHITE", 32768, 32768},
        {99999, 49999, "GAME:    1  ROUND:50000  MOVE:100000  PLAYER: WHITE", 100000, 50000},
        {199999, 99999, "GAME:    1  ROUND:100000  MOVE:200000  PLAYER: WHITE", 200000, 100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        // BLACK, the computer, plays the resumed turn; WHITE is asked, then quits.
        WholeProgram first;
        first.PutFile("HOPJIG.TMP", SavedGameWithCounts(c.moves, c.rounds));
        first.Key('N').Key('1').Wait(4).Quit();
        ASSERT_EQ(first.Run(), End::Returned) << first.EndReason();
        EXPECT_EQ(first.Text(1, 1, static_cast<int>(c.turnLine.size()) + 1),
                  std::string(c.turnLine) + " ");
        SavedGame saved;
        ASSERT_TRUE(ReadSavedGame(first.File("HOPJIG.TMP").value_or(""), saved));
        EXPECT_EQ(saved.MoveNumber, c.savedMoves);
        EXPECT_EQ(saved.RoundNumber, c.savedRounds);

        // The next start resumes WHITE's turn with the same counts.
        WholeProgram second;
        CarryFiles(first, second);
        second.Key('N').Key('1').Wait(2);
        EXPECT_EQ(second.Run(), End::ScriptUsedUp) << second.EndReason();
        EXPECT_TRUE(second.game().match.GameInProgress);
        EXPECT_EQ(second.Text(1, 1, static_cast<int>(c.turnLine.size())), c.turnLine);
    }
}

TEST(Resume, TheDrawCountdownCarriesOverAndOnlyTheLevelIsAsked) {
    WholeProgram run;
    run.PutFile("HOPJIG.TMP", SavedGameWithDrawCountdown());
    run.Key('1').Wait(5);
    EXPECT_EQ(run.Run(), End::ScriptUsedUp) << run.EndReason();
    const Game& g = run.game();
    EXPECT_FALSE(g.match.ComputerDrawOffers);  // answered silently while it runs
    EXPECT_TRUE(g.draw.DrawRefused);
    EXPECT_EQ(g.draw.DrawDeadline, 11);
    // BLACK has moved; WHITE is asked.
    EXPECT_EQ(run.Text(1, 1, 35), "GAME:    1  ROUND:    2  MOVE:    3");
    EXPECT_TRUE(run.Shows("YOUR MOVE? "));
    EXPECT_TRUE(run.Shows("DRAW IN"));
}

TEST(Resume, FinishingTheResumedGameDeletesTheSavedGame) {
    WholeProgram run;
    run.PutFile("HOPJIG.TMP", FixtureBytes("HOPJIG.TMP"));
    run.Key('N').Key('1').Wait(5);
    run.Type("RYY");  // WHITE resigns
    run.Wait(3).Quit();
    EXPECT_EQ(run.Run(), End::Returned) << run.EndReason();
    EXPECT_FALSE(run.File("HOPJIG.TMP"));
    EXPECT_EQ(run.game().match.MatchTally[BLACK], 1);
}

// A signal during the report of a resumed game that has just ended: that game
// is over, so its saved copy goes even before the report would delete it.
TEST(Resume, ASignalDuringTheReportOfAFinishedResumedGameDropsTheSavedGame) {
    WholeProgram run;
    run.PutFile("HOPJIG.TMP", FixtureBytes("HOPJIG.TMP"));
    run.Key('N').Key('1').Wait(5);
    run.gap_s = 0.3;
    run.Type("RYY");  // WHITE resigns; the signal comes while the report pauses
    run.Terminate();
    EXPECT_EQ(run.Run(), End::Terminated) << run.EndReason();
    EXPECT_TRUE(run.game().match.GameOver);
    EXPECT_FALSE(run.File("HOPJIG.TMP"));
}

TEST(Resume, ADamagedSavedGameStartsANewOne) {
    WholeProgram run;
    const std::string fixture = FixtureBytes("HOPJIG.TMP");
    run.PutFile("HOPJIG.TMP", fixture.substr(0, fixture.size() / 2));
    run.Answer(5, 6, "NNN", 'N', 1).Wait(2);
    EXPECT_EQ(run.Run(), End::ScriptUsedUp) << run.EndReason();
    EXPECT_FALSE(run.game().match.Resumed);
    EXPECT_EQ(Rows(run.game()), 5);
    EXPECT_EQ(Cols(run.game()), 6);
    EXPECT_EQ(run.Text(1, 1, 12), "GAME:    1  ");
}

TEST(Settings, CarryOverFromRunToRun) {
    WholeProgram first;
    PlayTwoMoves(first);
    first.Key(KeyF(8)).Key(KeyF(8)).Key(KeyUp).Key(KeyUp).Key(KeyF(4));
    first.Quit();
    ASSERT_EQ(first.Run(), End::Returned) << first.EndReason();

    WholeProgram second;
    CarryFiles(first, second);
    second.Key('N').Key('5').Wait(2);
    second.Run();
    const MatchState& m = second.game().match;
    EXPECT_EQ(m.PlayerType[BLACK], kKeyboardPlayer);
    EXPECT_NEAR(m.PauseTime, 1.2f, 1e-5);
    EXPECT_EQ(m.Level, 5);  // the level question of the first game has the last word
    EXPECT_EQ(second.Text(23, 77, 3), "1.2");
}

TEST(Settings, PauseTimeAndLevelAreCorrectedOnLoad) {
    WholeProgram run;
    run.PutFile("HOPJIG.SET", " 1  1  12  0 \r\n 0 \r\n 6  4  2  3 \r\n");
    run.Run();
    EXPECT_FLOAT_EQ(run.game().match.PauseTime, 9.9f);
    EXPECT_EQ(run.Text(23, 77, 3), "9.9");
    EXPECT_EQ(run.game().colours.WhiteColor, 6);
}

TEST(Settings, MonochromeIgnoresTheFileColours) {
    whole::Options options;
    options.colour = false;
    WholeProgram run(options);
    run.PutFile("HOPJIG.SET", " 1  2  1  3 \r\n 0 \r\n 6  4  2  3 \r\n");
    run.Key(KeyF(1)).Key('Y');
    EXPECT_EQ(run.Run(), End::Returned) << run.EndReason();
    const Colours& c = run.game().colours;
    EXPECT_EQ(c.WhiteColor, 7);
    EXPECT_EQ(c.BlackColor, 7);
    EXPECT_EQ(c.SquareColor, 7);
    const std::string saved = run.File("HOPJIG.SET").value_or("");
    EXPECT_EQ(saved.substr(saved.rfind("\r\n", saved.size() - 3) + 2),
              " 7" + std::string(13, ' ') + "7" + std::string(13, ' ') + "7" +
                  std::string(13, ' ') + "7 \r\n");
}

}  // namespace
}  // namespace hj
