#pragma once
// The board on the text screen: geometry, colours, squares, side panels.
#include "rules/board.h"

namespace hj {

struct Game;

// Colour variables, glyphs, player types, PauseTime, Level, StartingSide, rule
// options and orientation, once at start-up.
void InitDisplay(Game& g);

int FNFlipRow(const Game& g, int r);  // internal row <-> displayed row
int FNScrRow(const Game& g, int d);   // top text row of displayed board row d
int FNScrCol(const Game& g, int c);   // left text column of board column c
void MsgPos(const Game& g, int side, int& row, int& col);
void SideColor(Game& g, int side, int mode);  // 0 side colour, 1 bright, 2 bright blinking
void InfoPos(Game& g, int k, int side);       // places the cursor
void BoardEdges(const Game& g, int& top, int& bottom);

void DrawBoard(Game& g, const Grid& board);
// Paints one square of `board` and returns its cell code.
int DrawSquare(Game& g, const Grid& board, int r, int c);
// SideScore and piece count of both sides beside the board (after UpdateSideStats).
void DrawSidePanels(Game& g);

}  // namespace hj
