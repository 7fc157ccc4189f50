/*
 * Maps board squares to text positions and sets the colours of a side's text. An internal row goes
 * through FNFlipRow before FNScrRow, while columns keep their order.
 */
#include "interaction/board_geometry.h"

#include "game/game.h"

namespace hj {

namespace {

// Text rows of one board row and text columns of one board column.
constexpr int kSquareHeight = 3;
constexpr int kSquareWidth = 5;
constexpr int kBoardLeft = 29;

// The top text row of the board for each board height.
int BoardTop(int rows) {
    // Four rows fill text rows 8 to 19, five fill 6 to 20 and six fill 4 to 21, around nearly the
    // same middle.
    if (rows <= 4) return 8;
    if (rows == 5) return 6;
    return 4;
}

}  // namespace

int FNFlipRow(const Game& g, int r) {
    // With six rows and White at the bottom, 2 becomes 5 and 5 becomes 2, so one call converts
    // both ways.
    return g.colours.WhiteHomeAtBottom ? Rows(g) - r + 1 : r;
}

int FNScrRow(const Game& g, int d) {
    return kSquareHeight * (d - 1) + BoardTop(Rows(g));
}

int FNScrCol(const Game& /*g*/, int c) {
    return kSquareWidth * (c - 1) + kBoardLeft;
}

void MsgPos(const Game& g, int side, int& row, int& col) {
    const int d = side == WHITE ? FNFlipRow(g, 1) : FNFlipRow(g, Rows(g));
    row = d == 1 ? FNScrRow(g, 1) - 1 : FNScrRow(g, d) + 3;
    col = FNScrCol(g, 1);
}

void SideColor(Game& g, int side, SideColourMode mode) {
    const Colours& k = g.colours;
    const int sideColour = k.OfSide(side);
    switch (mode) {
        case SideColourMode::Plain:
            g.m.screen.Color(sideColour, k.Background);
            break;
        case SideColourMode::Bright:
            g.m.screen.Color(sideColour + k.BrightAdd, k.Background);
            break;
        case SideColourMode::BrightBlinking:
            g.m.screen.Color(sideColour + k.BrightAdd + 16, k.Background);
            break;
    }
}

void NormalColour(Game& g) {
    g.m.screen.Color(g.colours.TextColor, g.colours.Background);
}

void InfoPos(Game& g, int k, int side) {
    int row = 0, col = 0;
    MsgPos(g, side, row, col);
    // With five rows the messages sit on rows 5 and 21, so k = 2 gives rows 8 and 18, beside the
    // board.
    if (k == 1) {
        g.m.screen.Locate(row, col);
    } else if (row < FNScrRow(g, 1)) {
        g.m.screen.Locate(row + k + 1, 1);
    } else {
        g.m.screen.Locate(row - k - 1, 12);
    }
}

void BoardEdges(const Game& g, int& top, int& bottom) {
    // These are inner edges: the last text row of the first board row and the first text row of
    // the last one.
    top = FNScrRow(g, 1) + 2;
    bottom = FNScrRow(g, Rows(g) - 1) + 3;
}

}  // namespace hj
