#pragma once
// The screen frame outside the board: turn line, header, notice line, tally,
// labels and function-key row; the function-key handlers and the QUIT dialog.
namespace hj {

struct Game;

void DrawFrame(Game& g);
void WriteTurnLine(Game& g);
void WriteHeader(Game& g);
void WriteNoticeLine(Game& g);
void WriteTallyLine(Game& g);
void WriteLevelLabel(Game& g);
void WritePlayerLabel(Game& g);
void WriteSoundLabel(Game& g);
void WritePauseTime(Game& g);
void WriteColourMark(Game& g, int side);

// Binds the fourteen key traps and the timer trap (once, at start-up).
void InstallEvents(Game& g);
// Switches all fourteen key traps on or off.
void SetKeyTraps(Game& g, bool on);

void QuitDialog(Game& g);
void NextColour(Game& g, int side);

}  // namespace hj
