#pragma once
// The program's main flow: start-up after the title screen, the endless loop
// of games and turns, and shut-down.
namespace hj {

struct Game;

// Runs the match until QUIT; returns when the program should end.
void RunMatch(Game& g);

// Parts of the flow, for tests and for the turn procedure.
void GameSetUp(Game& g);
// Plays one turn of SideToMove; returns true when the turn reports quit.
bool PlayTurn(Game& g);
void ShutDown(Game& g);

}  // namespace hj
