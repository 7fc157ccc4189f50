#pragma once
// The result message, tally, score file, saved-game deletion and the wait for
// the next game.
#include <string>

namespace hj {

struct Game;
struct MatchState;
struct ClockState;

std::string ResultMessage(const MatchState& s, const ClockState& clock);
void EndOfGame(Game& g);

}  // namespace hj
