#pragma once
// The screen frame outside the board: turn line, header, notice line, tally,
// labels and function-key row.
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

}  // namespace hj
