#pragma once
// Move entry by keyboard and mouse.
#include "rules/board.h"

namespace hj {

struct Game;

// Reads and plays a keyboard move for SideToMove. Returns `moved`: true when a
// legal move was applied. When GameOver is set a command ended the game; false
// otherwise means the side was switched to the computer or QUIT was confirmed.
bool HumanMove(Game& g, Position& board);

}  // namespace hj
