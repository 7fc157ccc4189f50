#pragma once
// Move entry by keyboard and mouse, and the announcement of every move.
#include <string>

#include "rules/board.h"

namespace hj {

struct Game;

// Reads and plays a keyboard move for SideToMove. Returns `moved`: true when a
// legal move was applied. When GameOver is set a command ended the game; false
// otherwise means the side was switched to the computer or QUIT was confirmed.
bool HumanMove(Game& g, Position& board);
// Announces BestMove for SideToMove in its message line (mode 2 adds the value),
// applies it to `board`, sounds, redraws and records the position.
void ShowMove(Game& g, Position& board, int mode);
// "1,2->2,3" in screen numbering.
std::string FormatMove(const Game& g, int side, int fromRow, int fromCol, int toRow, int toCol);
// The board square under the pointer as displayed row and column, or 0, 0.
void MouseSquare(Game& g, int& d, int& c);
// Waits `seconds` of the time of day, servicing events.
void Pause(Game& g, double seconds);
// Discards typed-ahead keys, then waits for one key and discards it.
void WaitKey(Game& g);

}  // namespace hj
