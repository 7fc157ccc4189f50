#pragma once
// The result message, tally, score file, saved-game deletion and the wait for
// the next game.
#include <string>

namespace hj {

struct Game;

std::string ResultMessage(const Game& g);
void EndOfGame(Game& g);

}  // namespace hj
