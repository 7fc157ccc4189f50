#pragma once
// Each side's message line below or above the board, and saving a screen row
// around a question.
#include <string>

#include "interaction/board_geometry.h"

namespace hj {

struct Game;
class TextScreen;

// `text` in the side's colour (`mode`), the rest of the row cleared; the cursor
// waits right after the text.
void ShowMsg(Game& g, int side, const std::string& text, SideColourMode mode);
void ClearMsg(Game& g, int side);

// One screen row from a start column to column 80: characters and attributes.
struct SavedLine {
    std::string chars;
    std::string attrs;
};
enum class SaveLineMode {
    Save = 1,     // read the row into `line`
    Restore = 2,  // write `line` back where it was read
};
void SaveLine(TextScreen& s, int row, int col, SavedLine& line, SaveLineMode mode);

}  // namespace hj
