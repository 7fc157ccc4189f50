#pragma once
// Move legality and move generation on the ply stack.
#include <array>

#include "rules/board.h"
#include "rules/play_state.h"

namespace hj {

struct Step {
    int8_t Row;
    int8_t Col;
};
// The eight compass steps, index 1..8 (entry 0 unused).
constexpr std::array<Step, 9> DirTable{
    {{0, 0}, {-1, 0}, {-1, +1}, {0, +1}, {+1, +1}, {+1, 0}, {+1, -1}, {0, -1}, {-1, -1}}};

bool IsLegalMove(const PlayState& play, int ply, int side, int fromRow, int fromCol, int toRow,
                 int toCol);
bool IsPathClear(const PlayState& play, int ply, int side, int fromRow, int fromCol, int toRow,
                 int toCol);
// Replaces MoveLists[ply] with the legal moves of PlySide[ply] on PlyBoard[ply]
// in the generator's random order.
void GenerateMoves(PlayState& play, int ply);
// The count GenerateMoves would store (capped at 300) for `side` on
// PlyBoard[ply], without storing moves or drawing random numbers. Any ply 0..11.
int CountMoves(const PlayState& play, int ply, int side);

}  // namespace hj
