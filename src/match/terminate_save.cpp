// Saving the game when the program is ended by a signal.
#include "match/terminate_save.h"

#include "game/game.h"
#include "match/saved_files.h"
#include "match/score_file.h"
#include "match/settings_file.h"
#include "rules/counts.h"
#include "rules/history.h"

namespace hj {

namespace {

bool SameSquares(const RuleState& rules, const Grid& a, const Grid& b) {
    for (int r = 1; r <= rules.Rows; ++r) {
        for (int c = 1; c <= rules.Cols; ++c) {
            if (a[r][c] != b[r][c]) return false;
        }
    }
    return true;
}

// A move is being shown from the moment it is copied from ply 1 into the game
// position until the turn passes: the position then equals ply 1 while ply 0
// still holds the position the mover started from. At every other event check
// of a turn, ply 0 holds the game position itself (or both plies hold the same
// grid).
bool MoveBeingShown(const Game& g) {
    const PlayState& e = g.play;
    return g.position == e.PlyBoard[1] && !SameSquares(e.Rules, e.PlyBoard[0], e.PlyBoard[1]) &&
           e.PlySide[0] == g.match.SideToMove;
}

}  // namespace

void CompleteMoveBeingShown(Game& g) {
    if (!MoveBeingShown(g)) return;
    PositionHistory& history = g.play.History;
    const bool recorded = history.Index >= 1 && history.Index <= kHistorySlots &&
                          history.Slot[history.Index] == g.position;
    if (!recorded) RecordPosition(history, g.position);
    MatchState& m = g.match;
    m.SideToMove = static_cast<int16_t>(Opponent(m.SideToMove));
    CountUp(m.MoveNumber);
    if (m.SideToMove == m.StartingSide) CountUp(m.RoundNumber);
}

void SaveAtTerminate(Game& g) {
    if (g.match.GameInProgress) {
        CompleteMoveBeingShown(g);
        SaveGame(g);
    } else if (g.match.GameOver) {
        // Ended during the report of a finished game: that game must not be
        // resumed, even when the report had not yet deleted its saved copy.
        DeleteSavedGame(g.m.files);
    }
    SaveScoreFile(g.m.files, g.match);
    SaveSettings(g);
}

void SaveWithoutEnding(Game& g) {
    // The save passes the turn of a move being shown; the game, which goes
    // on, passes it itself.
    const MatchState match = g.match;
    const PositionHistory history = g.play.History;
    SaveAtTerminate(g);
    g.match = match;
    g.play.History = history;
}

void InstallTerminateSave(Game& g) {
    g.m.SetTerminateHook([&g] { SaveAtTerminate(g); });
    g.m.SetSaveHook([&g] { SaveWithoutEnding(g); });
}

}  // namespace hj
