// An end by signal saves the game as a confirmed QUIT would.
#include <gtest/gtest.h>

#include "files_fixture.h"
#include "game_builder.h"
#include "match/terminate_save.h"
#include "rules/savegame.h"

namespace hj {
namespace {

class SignalSaveTest : public FilesTest {
  protected:
    SavedGame SavedFile() {
        SavedGame saved;
        EXPECT_TRUE(ReadSavedGame(FileBytes("HOPJIG.TMP"), saved));
        return saved;
    }
    // The fixture game at the start of BLACK's turn, as the turn loop leaves it.
    void AtTurnStart() {
        BuildFixtureGame(g);
        PreparePlies(g.play, g.position, BLACK);
        turnStart = g.position;
    }
    // ShowMove has applied BLACK's move (4,2) -> (3,2) and is pausing.
    void WhileMoveIsShown(bool recorded) {
        PreparePlies(g.play, g.position, BLACK);
        MakeMove(g.play, 1, BLACK, Move{1, 4, 2, 3, 2});
        g.position = g.play.PlyBoard[1];
        if (recorded) RecordPosition(g.play.History, g.position);
    }

    Position turnStart{};
};

TEST_F(SignalSaveTest, AtAnEventCheckOfTheTurnTheGameIsSavedAsItStands) {
    AtTurnStart();
    g.match.MatchTally = {1, 2, 3};
    SaveAtTerminate(g);
    EXPECT_EQ(FileBytes("HOPJIG.TMP"), FixtureBytes("HOPJIG.TMP"));
    EXPECT_EQ(FileBytes("HOPJIG.SCR").substr(0, 2), " 1");
    EXPECT_TRUE(g.m.files.Exists("HOPJIG.SET"));
}

TEST_F(SignalSaveTest, DuringTheSearchThePositionOfTheTurnStartIsSaved) {
    AtTurnStart();
    LoadPosition(g.play, g.position, BLACK);
    CopyPly(g.play, 1);
    MakeMove(g.play, 1, BLACK, Move{1, 4, 1, 3, 1});  // a move being tried
    SaveAtTerminate(g);
    EXPECT_EQ(FileBytes("HOPJIG.TMP"), FixtureBytes("HOPJIG.TMP"));
}

TEST_F(SignalSaveTest, AMoveBeingShownPassesTheTurnBeforeTheSave) {
    for (bool recorded : {false, true}) {
        SCOPED_TRACE(recorded);
        AtTurnStart();
        WhileMoveIsShown(recorded);
        const Position afterMove = g.position;
        SaveAtTerminate(g);
        const SavedGame saved = SavedFile();
        EXPECT_EQ(saved.Board, afterMove);
        EXPECT_EQ(saved.SideToMove, WHITE);
        EXPECT_EQ(saved.MoveNumber, 3);
        EXPECT_EQ(saved.RoundNumber, 2);  // WHITE opened this game
        EXPECT_EQ(saved.History.Index, 2);
        EXPECT_EQ(saved.History.Slot[2], afterMove);
        EXPECT_EQ(saved.History.Slot[1][2][3], -1);  // WHITE's first move stays recorded
    }
}

TEST_F(SignalSaveTest, ASaveWithoutEndingWritesWhatAnEndWouldAndLeavesTheGameAsItWas) {
    AtTurnStart();
    WhileMoveIsShown(false);
    const Position afterMove = g.position;
    const MatchState match = g.match;
    const int historyIndex = g.play.History.Index;
    InstallTerminateSave(g);
    g.m.SaveNow();
    // Saved with the turn passed, as at an end...
    const SavedGame saved = SavedFile();
    EXPECT_EQ(saved.Board, afterMove);
    EXPECT_EQ(saved.SideToMove, WHITE);
    EXPECT_EQ(saved.MoveNumber, 3);
    EXPECT_TRUE(g.m.files.Exists("HOPJIG.SCR"));
    EXPECT_TRUE(g.m.files.Exists("HOPJIG.SET"));
    // ...while the game, which goes on, passes the turn itself.
    EXPECT_EQ(g.match.SideToMove, match.SideToMove);
    EXPECT_EQ(g.match.MoveNumber, match.MoveNumber);
    EXPECT_EQ(g.match.RoundNumber, match.RoundNumber);
    EXPECT_EQ(g.play.History.Index, historyIndex);
    EXPECT_FALSE(g.m.TerminateRequested());
    // A finished game's saved copy goes, as at an end.
    g.match.GameInProgress = false;
    g.match.GameOver = true;
    g.m.SaveNow();
    EXPECT_FALSE(g.m.files.Exists("HOPJIG.TMP"));
}

TEST_F(SignalSaveTest, NoGameInProgressSavesOnlyScoreAndSettings) {
    AtTurnStart();
    // The board is still set up, so it is this flag that keeps HOPJIG.TMP from being written.
    g.match.GameInProgress = false;
    SaveAtTerminate(g);
    EXPECT_FALSE(g.m.files.Exists("HOPJIG.TMP"));
    EXPECT_TRUE(g.m.files.Exists("HOPJIG.SCR"));
    EXPECT_TRUE(g.m.files.Exists("HOPJIG.SET"));
}

TEST_F(SignalSaveTest, TheHookRunsAtTheNextEventCheckAndTheProgramEnds) {
    AtTurnStart();
    InstallTerminateSave(g);
    sim.backend.TerminateAt(0.5, SIGHUP);
    bool ended = false;
    try {
        // Idle returns until simulated time passes 0.5 s; the exception is the only way out of the
        // loop.
        for (;;) g.m.Idle();
    } catch (const ProgramTerminated& end) {
        ended = true;
        EXPECT_EQ(end.Signal(), SIGHUP);
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(FileBytes("HOPJIG.TMP"), FixtureBytes("HOPJIG.TMP"));
}

}  // namespace
}  // namespace hj
