#pragma once
// The work of a search leaf on the fast board: both sides' move counts and
// the evaluation. Built twice on x86-64, with and without the POPCNT
// instruction, and picked by the processor at load time.
#include <array>
#include <cstdint>

#include "computer/fast_board.h"

namespace hj::fast {

// Sets moveCount of both sides and returns Evaluate seen from `side`.
int LeafValue(const FastRules& rules, const FastPly& ply, int side,
              std::array<int16_t, 3>& moveCount);

}  // namespace hj::fast
