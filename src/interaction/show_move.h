#pragma once
// The announcement of every move: its text in the mover's line, the tone, the
// board redrawn.
#include <string>

#include "rules/board.h"

namespace hj {

struct Game;

enum class ShowMoveMode {
    MoveOnly = 1,
    WithValue = 2,  // the search's value after the move, in brackets
};
// Announces BestMove for SideToMove in its message line, applies it to `board`,
// sounds, redraws and records the position.
void ShowMove(Game& g, Position& board, ShowMoveMode mode);
// "1,2->2,3" in screen numbering.
std::string FormatMove(const Game& g, int side, int fromRow, int fromCol, int toRow, int toCol);

}  // namespace hj
