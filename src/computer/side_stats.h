#pragma once
// The per-side figures of the game position that decide the end of a game.
#include "rules/play_state.h"

namespace hj {

// Recomputes MoveCount, SideScore and PieceCount of both sides for the game
// position (leaving plies 0 and 1 holding it). Drawing the side panels from
// these figures is the caller's job.
void UpdateSideStats(PlayState& play, Position& position, int sideToMove);

}  // namespace hj
