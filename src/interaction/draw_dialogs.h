#pragma once
// Draw offers: making one, answering one, and the "DRAW IN" countdown.
#include "rules/board.h"

namespace hj {

struct Game;

void OfferDraw(Game& g);
void AcceptDraw(Game& g, Position& board);
void ShowDrawCount(Game& g);

}  // namespace hj
