#pragma once
// The rules' working state in one place: the rule state, the ply stack, the move
// lists, the position history, the per-side figures and the random generator.
// The game owns one PlayState; tests and tools make as many as they like.
#include <array>
#include <cstdint>

#include "rules/board.h"
#include "rules/history.h"
#include "rules/random.h"

namespace hj {

struct PlayState {
    RuleState Rules;
    std::array<Grid, kPlyCount> PlyBoard{};
    std::array<int16_t, kPlyCount> PlySide{};
    std::array<MoveList, kListCount> MoveLists{};
    PositionHistory History;
    // Per side (index 1..2): legal moves and position score in the current game
    // position (UpdateSideStats), and its piece count for the side panel.
    std::array<int16_t, 3> MoveCount{};
    std::array<int16_t, 3> SideScore{};
    std::array<int16_t, 3> PieceCount{};
    RandomGen Random;
};

}  // namespace hj
