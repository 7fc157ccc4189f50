#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace hj {

// One character cell: a code page 437 character and a PC attribute byte
// (bit 7 blink, bits 4-6 background, bits 0-3 foreground).
struct ScreenCell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    bool operator==(const ScreenCell&) const = default;
};

// Cursor and colour, as saved around asynchronous output (timer, key handlers).
struct ScreenState {
    int row = 1, col = 1;
    int fg = 7;  // 0..31, 16 added for blink
    int bg = 0;  // 0..7
};

// The 80 x 25 text screen held in memory. Rows and columns count from 1.
// Back ends only present these cells; they never decide what is drawn.
class TextScreen {
  public:
    static constexpr int kRows = 25;
    static constexpr int kCols = 80;

    TextScreen();

    void Locate(int row, int col);  // out-of-range values are clamped
    void Color(int fg, int bg);     // fg 0..31, bg 0..7
    void Color(int fg, int bg, int border);
    void SetBorder(int border);
    // Writes bytes at the cursor in the current colour and advances it; after
    // column 80 it goes on at column 1 of the next row. Never scrolls: text past
    // the last cell is dropped. Every byte is a glyph (1 is a face, not a code).
    void Print(std::string_view text);
    void PrintChar(std::uint8_t ch);
    void NewLine();  // column 1 of the next row (stays on row 25)
    void Cls();      // blanks in the current colour, cursor to 1,1
    ScreenCell ReadCell(int row, int col) const;
    void WriteCell(int row, int col, ScreenCell cell);

    int CursorRow() const { return row_; }
    int CursorCol() const { return col_; }
    int Fg() const { return fg_; }
    int Bg() const { return bg_; }
    int Border() const { return border_; }
    std::uint8_t CurrentAttr() const;
    static std::uint8_t MakeAttr(int fg, int bg);

    ScreenState SaveState() const;
    void RestoreState(const ScreenState& state);

    // Column where a text of `length` characters starts when centred on a row:
    // 40.5 - floor(length / 2), rounded half to even.
    static int CentreColumn(int length);

    // Colour burst: false selects the monochrome presentation.
    void SetColourBurst(bool on);
    bool ColourBurst() const { return colorBurst_; }

    // Bumped on every change, so back ends can tell when to redraw.
    std::uint64_t Generation() const { return generation_; }

  private:
    std::array<ScreenCell, kRows * kCols> cells_{};
    int row_ = 1, col_ = 1;
    bool pastEnd_ = false;  // the last cell was written; further text is dropped
    int fg_ = 7, bg_ = 0, border_ = 0;
    bool colorBurst_ = true;
    std::uint64_t generation_ = 0;
};

}  // namespace hj
