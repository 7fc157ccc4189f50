#pragma once
// Message lines, the yes/no reader and the game dialogs.
#include <string>

#include "rules/board.h"

namespace hj {

struct Game;

void ShowMsg(Game& g, int side, const std::string& text, int mode);
void ClearMsg(Game& g, int side);
// Reads Y or N (key or click) at the cursor, echoes YES/NO; returns 'Y' or 'N'.
char AskYesNo(Game& g, int mode = 0);
void MouseYesNo(Game& g, char& answer, int row, int col);
void MouseDigit(Game& g, char& key, int row, int lastCol, int low, int high);
void OfferDraw(Game& g);
void AcceptDraw(Game& g, Position& board);
void ConfirmEnd(Game& g, int kind);  // 1 resign, 2 abort the game
char AskNewGame(Game& g);
void ShowDrawCount(Game& g);

// One screen row from a start column to column 80: characters and attributes.
struct SavedLine {
    std::string chars;
    std::string attrs;
};
void SaveLine(Game& g, int row, int col, SavedLine& line, int mode);  // 1 save, 2 write back

}  // namespace hj
