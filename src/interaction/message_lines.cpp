/*
 * Writes and clears a side's message line, and copies a stretch of a screen row out and back
 * around a question. MsgPos supplies the message position, so the text follows the board's height
 * and orientation.
 */
#include "interaction/message_lines.h"

#include <string>

#include "game/game.h"
#include "interaction/board_geometry.h"

namespace hj {

void ShowMsg(Game& g, int side, const std::string& text, SideColourMode mode) {
    int row = 0, col = 0;
    MsgPos(g, side, row, col);
    TextScreen& s = g.m.screen;
    s.Locate(row, col);
    SideColor(g, side, mode);
    s.Print(text);
    const int endCol = s.CursorCol();
    // If the text moved the cursor to another row, blanks printed from there would wipe the wrong
    // line.
    if (s.CursorRow() == row) {
        NormalColour(g);
        s.Print(std::string(TextScreen::kCols + 1 - endCol, ' '));
    }
    // The cursor waits right after the text, where an answer is echoed.
    s.Locate(row, endCol);
}

void ClearMsg(Game& g, int side) {
    int row = 0, col = 0;
    MsgPos(g, side, row, col);
    ShowMsg(g, side, std::string(TextScreen::kCols + 1 - col, ' '), SideColourMode::Plain);
}

void SaveLine(TextScreen& s, int row, int col, SavedLine& line, SaveLineMode mode) {
    if (mode == SaveLineMode::Save) {
        line.chars.clear();
        line.attrs.clear();
        for (int c = col; c <= TextScreen::kCols; ++c) {
            const ScreenCell cell = s.ReadCell(row, c);
            line.chars += static_cast<char>(cell.ch);
            line.attrs += static_cast<char>(cell.attr);
        }
    } else {
        s.Locate(row, col);
        for (std::size_t i = 0; i < line.chars.size() && i < line.attrs.size(); ++i) {
            // The cast goes through an unsigned byte, since a signed char would make attributes
            // above 127 negative.
            const int a = static_cast<std::uint8_t>(line.attrs[i]);
            // Attribute 159 gives foreground 16 + 15 = 31, a blinking bright white, on background
            // 1.
            s.Color(a / 128 * 16 + (a & 127) % 16, (a & 127) / 16);
            s.PrintChar(static_cast<std::uint8_t>(line.chars[i]));
        }
    }
}

}  // namespace hj
