#pragma once
// The board on the text screen: squares, pieces and the side panels.
#include "rules/board.h"

namespace hj {

struct Game;

void DrawBoard(Game& g, const Grid& board);
// Paints one square of `board` and returns its cell code.
int DrawSquare(Game& g, const Grid& board, int r, int c);
// SideScore and piece count of both sides beside the board (after UpdateSideStats).
void DrawSidePanels(Game& g);

}  // namespace hj
