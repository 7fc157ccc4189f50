#pragma once
// The computer's turn: search, minimum time, draw offer, fallback, the move.
#include "rules/board.h"

namespace hj {

struct Game;

void ComputerMove(Game& g, Position& position);

}  // namespace hj
