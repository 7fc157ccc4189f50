/*
 * Reads the text screen back as strings, colours and positions, with rows and columns counted from
 * 1. FindText searches the strings that RowText builds one row at a time, so text running over a
 * row's end is not found.
 */
#include "platform/sim/screen_text.h"

namespace hj {

std::string RowText(const TextScreen& screen, int row) {
    return RowText(screen, row, 1, TextScreen::kCols);
}

std::string RowText(const TextScreen& screen, int row, int col, int length) {
    std::string text;
    // A run past the right edge is cut short: 10 cells from column 78 give three characters.
    for (int c = col; c < col + length && c <= TextScreen::kCols; ++c) {
        text += static_cast<char>(screen.ReadCell(row, c).ch);
    }
    return text;
}

int CellFg(const TextScreen& screen, int row, int col) {
    const std::uint8_t attr = screen.ReadCell(row, col).attr;
    return (attr & 15) + ((attr & 0x80) ? 16 : 0);
}

int CellBg(const TextScreen& screen, int row, int col) {
    return (screen.ReadCell(row, col).attr >> 4) & 7;
}

bool FindText(const TextScreen& screen, std::string_view text, int& row, int& col) {
    for (row = 1; row <= TextScreen::kRows; ++row) {
        const std::string line = RowText(screen, row);
        if (const auto at = line.find(text); at != std::string::npos) {
            col = static_cast<int>(at) + 1;
            return true;
        }
    }
    row = col = 0;
    return false;
}

}  // namespace hj
