#pragma once
// Static evaluation of a ply position, also the game's test for a decided game.
// Scores are seen from one side: +32767 won, -32767 lost. EvalSide reads
// MoveCount of the play state, which the caller must have set for this position.
#include <cstdint>

#include "rules/play_state.h"

namespace hj {

int16_t EvalSide(const PlayState& play, int ply, int side);
// The side that has won in PlyBoard[ply] by the decided cases of EvalSide
// that need no move counts, or 0: rule set ONE a full goal row (BLACK's
// counts when both are), rule set TWO the many side below its minimum or
// passed by the lone piece.
int DecidedWinner(const PlayState& play, int ply);
// The leaf value of PlyBoard[ply] seen from PlySide[ply].
int16_t Evaluate(const PlayState& play, int ply);
// Columns whose square on the side's goal row holds a piece of the side.
int16_t GoalCount(const PlayState& play, int side, int ply);
// Rule set TWO: how closely the many side's pieces stand round the lone piece.
int16_t Closeness(const PlayState& play, int ply);
struct SurroundCount {
    int16_t Neighbours = 0;  // neighbours of the lone piece held by the many side
    int16_t Covered = 0;     // those of them that cannot be jumped
};
SurroundCount Surround(const PlayState& play, int ply);

}  // namespace hj
