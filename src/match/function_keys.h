#pragma once
// The actions of the function keys and cursor keys, one per key, as their
// traps run them.
namespace hj {

struct Game;

void ToggleSound(Game& g);                // F2
void SwitchPlayer(Game& g, int side);     // F3 WHITE, F4 BLACK
void ShowHelp(Game& g);                   // F5
void ChangeLevel(Game& g, int step);      // F7 -1, F8 +1
void NextBorder(Game& g);                 // F10
void ChangePauseTime(Game& g, int step);  // cursor Up +1, Down -1 (tenths of a second)

}  // namespace hj
