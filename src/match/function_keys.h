#pragma once
// The actions of the function keys and cursor keys, one per key, as their
// traps run them, and the traps themselves.
namespace hj {

struct Game;
class Machine;

void ToggleSound(Game& g);                // F2
void SwitchPlayer(Game& g, int side);     // F3 WHITE, F4 BLACK
void ShowHelp(Game& g);                   // F5
void ChangeLevel(Game& g, int step);      // F7 -1, F8 +1
void NextBorder(Game& g);                 // F10
void ChangePauseTime(Game& g, int step);  // cursor Up +1, Down -1 (tenths of a second)
void NextColour(Game& g, int side);       // F6 WHITE, F9 BLACK

// Binds the fourteen key traps and the timer trap (once, at start-up).
void InstallEvents(Game& g);
// Switches all fourteen key traps on or off.
void SetKeyTraps(Machine& m, bool on);

}  // namespace hj
