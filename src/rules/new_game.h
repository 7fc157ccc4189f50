#pragma once
// The initial position of a game under the options in force.
#include "rules/board.h"

namespace hj {

// Overwrites `position` and BaseBoard, derives the goal rows and the piece kind
// (DeriveGameRules) and, under rule set TWO, sets LoneSide, ManySide,
// MinManyPieces and StartManyCount. Reads Rows, Cols and the option flags. The
// header row is left at 0 until LoadPosition.
void NewGame(RuleState& rules, Position& position);

}  // namespace hj
