#pragma once
// Move-path counts for checking the move generator: the number of move
// sequences of a length that taking every entry of each generated list gives
// (duplicates included), sides alternating, with no end-of-game test.
#include <cstdint>

#include "rules/play_state.h"

namespace hj {

constexpr int kMaxPerftDepth = 10;

// From PlyBoard[0] and PlySide as LoadPosition left them; depth 1..10.
int64_t Perft(PlayState& play, int depth);
// The same on the grids with the rules' own generator and MakeMove.
int64_t PerftReference(PlayState& play, int depth);

}  // namespace hj
