#pragma once
// Where the board and each side's lines sit on the text screen, and the colours
// a side's text is written in.
namespace hj {

struct Game;

int FNFlipRow(const Game& g, int r);  // internal row <-> displayed row
int FNScrRow(const Game& g, int d);   // top text row of displayed board row d
int FNScrCol(const Game& g, int c);   // left text column of board column c
void MsgPos(const Game& g, int side, int& row, int& col);
void InfoPos(Game& g, int k, int side);  // places the cursor
void BoardEdges(const Game& g, int& top, int& bottom);

// The colours of a side's text, on the background.
enum class SideColourMode { Plain = 0, Bright = 1, BrightBlinking = 2 };
void SideColor(Game& g, int side, SideColourMode mode);
// TextColor on Background, the colour every screen element returns to.
void NormalColour(Game& g);

}  // namespace hj
