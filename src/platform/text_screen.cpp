/*
 * Text is printed through a cursor into one flat array of cells, row after row, each cell taking
 * the colour current when it is written. Changes to cells, border or colour burst raise a
 * generation count, and so does every Cls. Moving the cursor or choosing a colour does not.
 */
#include "platform/text_screen.h"

#include <algorithm>
#include <cmath>

namespace hj {

TextScreen::TextScreen() {
    Cls();
}

void TextScreen::Locate(int row, int col) {
    row_ = std::clamp(row, 1, kRows);
    col_ = std::clamp(col, 1, kCols);
    // Lets printing go on after the last cell had stopped it.
    pastEnd_ = false;
}

void TextScreen::Color(int fg, int bg) {
    fg_ = fg & 31;
    bg_ = bg & 7;
}

void TextScreen::Color(int fg, int bg, int border) {
    Color(fg, bg);
    SetBorder(border);
}

void TextScreen::SetBorder(int border) {
    // Compared after masking, so 16 over a border of 0 changes nothing.
    if ((border & 15) == border_) return;
    border_ = border & 15;
    ++generation_;
}

void TextScreen::Print(std::string_view text) {
    for (char c : text) PrintChar(static_cast<std::uint8_t>(c));
}

void TextScreen::PrintChar(std::uint8_t ch) {
    if (pastEnd_) return;
    WriteCell(row_, col_, ScreenCell{ch, CurrentAttr()});
    if (col_ < kCols) {
        ++col_;
    } else if (row_ < kRows) {
        ++row_;
        col_ = 1;
    } else {
        pastEnd_ = true;  // the screen never scrolls
    }
}

void TextScreen::NewLine() {
    if (row_ < kRows) ++row_;
    col_ = 1;
    pastEnd_ = false;
}

void TextScreen::Cls() {
    cells_.fill(ScreenCell{' ', CurrentAttr()});
    row_ = 1;
    col_ = 1;
    pastEnd_ = false;
    ++generation_;
}

ScreenCell TextScreen::ReadCell(int row, int col) const {
    if (row < 1 || row > kRows || col < 1 || col > kCols) return ScreenCell{};
    return cells_[(row - 1) * kCols + (col - 1)];
}

void TextScreen::WriteCell(int row, int col, ScreenCell cell) {
    if (row < 1 || row > kRows || col < 1 || col > kCols) return;
    ScreenCell& target = cells_[(row - 1) * kCols + (col - 1)];
    // Rewriting the same cell leaves the generation alone, so it calls for no redraw.
    if (target == cell) return;
    target = cell;
    ++generation_;
}

std::uint8_t TextScreen::CurrentAttr() const {
    return MakeAttr(fg_, bg_);
}

std::uint8_t TextScreen::MakeAttr(int fg, int bg) {
    // Blink is bit 4 of fg but bit 7 of the attribute: fg 20 on bg 1 gives 0x94.
    const int blink = (fg & 16) ? 0x80 : 0;
    return static_cast<std::uint8_t>(blink | (bg & 7) << 4 | (fg & 15));
}

ScreenState TextScreen::SaveState() const {
    return ScreenState{row_, col_, fg_, bg_};
}

void TextScreen::RestoreState(const ScreenState& state) {
    Locate(state.row, state.col);
    Color(state.fg, state.bg);
}

// Lengths 4 and 6 give 38.5 and 37.5, and both start at column 38.
int TextScreen::CentreColumn(int length) {
    // 40.5 - floor(length / 2) always ends in .5; nearbyint rounds it to even.
    return static_cast<int>(std::nearbyint(40.5 - length / 2));
}

void TextScreen::SetColourBurst(bool on) {
    if (colorBurst_ == on) return;
    colorBurst_ = on;
    ++generation_;
}

}  // namespace hj
