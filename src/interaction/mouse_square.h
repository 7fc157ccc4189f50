#pragma once
// The board square under the mouse pointer.
namespace hj {

struct Game;

// The square as displayed row and column, or 0, 0 off the board.
void MouseSquare(Game& g, int& d, int& c);

}  // namespace hj
