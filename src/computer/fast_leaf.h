#pragma once
// The counting work of the fast search: a leaf's move counts and evaluation,
// and one side's move count. Built twice on x86-64, with and without the
// POPCNT instruction, and picked by the processor at load time.
#include <array>
#include <cstdint>

#include "computer/fast_board.h"

namespace hj::fast {

// Sets moveCount of both sides and returns Evaluate seen from `side`.
int LeafValue(const FastRules& rules, const FastPly& ply, int side,
              std::array<int16_t, 3>& moveCount);
// The count GenerateMoves would give `side` (capped at 300).
int CountMovesFast(const FastRules& rules, const FastPly& ply, int side);

}  // namespace hj::fast
