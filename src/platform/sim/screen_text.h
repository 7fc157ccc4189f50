#pragma once
// Reading the simulated screen back in tests.
#include <string>
#include <string_view>

#include "platform/text_screen.h"

namespace hj {

// The code page 437 bytes of a row, or of `length` cells from `col`.
std::string RowText(const TextScreen& screen, int row);
std::string RowText(const TextScreen& screen, int row, int col, int length);
// The colours of a cell: foreground 0..15 (+16 when blinking), background 0..7.
int CellFg(const TextScreen& screen, int row, int col);
int CellBg(const TextScreen& screen, int row, int col);
// Finds `text` on the screen; row and column 0 when it is not there.
bool FindText(const TextScreen& screen, std::string_view text, int& row, int& col);

}  // namespace hj
