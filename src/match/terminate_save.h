#pragma once
// The save when the program is ended by a signal.
namespace hj {

struct Game;

// An end by signal (SIGHUP, SIGTERM, SIGINT) saves what a confirmed QUIT would:
// the game when one is in progress, the score and the settings. The machine
// runs the hook at its next event check; install it once at start-up.
void InstallTerminateSave(Game& g);
void SaveAtTerminate(Game& g);
// The same save without an end (the web page hidden): the game in progress
// is saved as it would be at an end, but the game itself is left as it was,
// and the program plays on.
void SaveWithoutEnding(Game& g);
// When the program is ended while a move is being shown (applied to the game
// position but the turn not yet passed), passes the turn as the turn loop would
// next, so that the saved game does not let the mover move twice.
void CompleteMoveBeingShown(Game& g);

}  // namespace hj
