#pragma once
// The QUIT dialog of F1.
namespace hj {

struct Game;

// Asks "QUIT?" in a box in the middle of the screen; Y, Q or ESC sets
// QuitRequested (and ends the program at once when no game is in progress).
void QuitDialog(Game& g);

}  // namespace hj
