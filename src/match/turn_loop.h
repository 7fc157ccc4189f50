#pragma once
// The turns of one game, from the first turn to its end or to QUIT.
namespace hj {

struct Game;
struct MatchState;
struct PlayState;

// Plays turns until the game is over (false) or QUIT is found (true).
bool TurnLoop(Game& g);
// The won and lost test of the turn loop on the latest UpdateSideStats:
// sets GameOver and Winner. `testLoss` adds the test of the side to move.
bool GameDecided(MatchState& s, const PlayState& play, bool testLoss);

}  // namespace hj
