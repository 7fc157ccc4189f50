#pragma once
// The display settings, chosen once at start-up.
namespace hj {

struct Game;

// Colour variables, glyphs, player types, PauseTime, Level, StartingSide, rule
// options and orientation.
void InitDisplay(Game& g);

}  // namespace hj
