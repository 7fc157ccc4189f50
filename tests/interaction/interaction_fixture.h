#pragma once
// A game on the simulated machine with the display set up, for the tests of
// the board display, move entry and dialogs.
#include <gtest/gtest.h>

#include <string>

#include "game/game.h"
#include "interaction/board_geometry.h"
#include "interaction/init_display.h"
#include "interaction/mouse.h"
#include "platform/sim/screen_text.h"
#include "platform/sim/sim_machine.h"
#include "rules/new_game.h"

namespace hj {

class InteractionTest : public ::testing::Test {
  protected:
    // A fresh rule-ONE game of `rows` x `cols` in colour or monochrome; the
    // screen starts out as light grey on black.
    void SetUpGame(int rows, int cols, bool colour = true, bool whiteAtBottom = false) {
        g.match.ColorMode = colour;
        MouseInit(g);
        InitDisplay(g);
        g.colours.WhiteHomeAtBottom = whiteAtBottom;
        SetBoardSize(g.play.Rules, rows, cols);
        NewGame(g.play.Rules, g.position);
        g.match.SideToMove = WHITE;
    }

    TextScreen& Screen() { return sim.machine.screen; }
    std::string Row(int row) { return RowText(Screen(), row); }
    std::string Text(int row, int col, int length) { return RowText(Screen(), row, col, length); }
    int Fg(int row, int col) { return CellFg(Screen(), row, col); }
    int Bg(int row, int col) { return CellBg(Screen(), row, col); }
    int Char(int row, int col) { return Screen().ReadCell(row, col).ch; }

    // The middle text cell of a board square given in screen numbering.
    int SquareRow(int d) { return FNScrRow(g, d) + 1; }
    int SquareCol(int c) { return FNScrCol(g, c) + 2; }

    SimMachine sim;
    Game g{sim.machine};
};

}  // namespace hj
