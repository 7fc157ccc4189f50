/*
 * Finds the displayed square under the pointer by comparing its text position with the cells of
 * each square, using the spacing of the first two rows and columns as the size of every square.
 */
#include "interaction/mouse_square.h"

#include "game/game.h"
#include "interaction/board_geometry.h"

namespace hj {

void MouseSquare(Game& g, int& d, int& c) {
    const int h = FNScrRow(g, 2) - FNScrRow(g, 1);
    const int w = FNScrCol(g, 2) - FNScrCol(g, 1);
    const int row = g.mouse.MouseRow;
    const int col = g.mouse.MouseCol;
    for (d = 1; d <= Rows(g); ++d) {
        if (row < FNScrRow(g, d) || row >= FNScrRow(g, d) + h) continue;
        for (c = 1; c <= Cols(g); ++c) {
            if (col >= FNScrCol(g, c) && col < FNScrCol(g, c) + w) return;
        }
    }
    d = 0;
    c = 0;
}

}  // namespace hj
