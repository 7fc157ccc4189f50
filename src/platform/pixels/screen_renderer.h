#pragma once
// The 80 x 25 text screen as a display adapter in text mode draws it: glyphs
// of a bitmap font in cells of 8 or 9 dots by the font's height, the colour or
// monochrome presentation of the attributes, blinking, the cursor and the
// border round the text area. Pure: the picture is a block of pixels that a
// back end shows.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/mouse_driver.h"
#include "platform/pixels/bitmap_font.h"
#include "platform/pixels/palette.h"
#include "platform/text_screen.h"

namespace hj {

// What one picture shows.
struct TextFrame {
    std::array<ScreenCell, TextScreen::kRows * TextScreen::kCols> cells{};
    int border = 0;
    bool colour = true;  // false: the monochrome display
    bool cursorShown = false;
    int cursorRow = 1, cursorCol = 1;

    ScreenCell& At(int row, int col) { return cells[(row - 1) * TextScreen::kCols + col - 1]; }
    const ScreenCell& At(int row, int col) const {
        return cells[(row - 1) * TextScreen::kCols + col - 1];
    }
};

// The machine's screen with the mouse pointer drawn into its cell. The cursor
// stays hidden, as it is on the PC while a program runs.
TextFrame FrameOf(const TextScreen& screen, const MouseDriver& mouse);

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
};

class ScreenRenderer {
  public:
    // Dots of border on each side of the text area.
    static constexpr int kBorder = 16;
    // Vertical refresh of the colour adapter and of the monochrome display;
    // characters blink every 32 frames (16 on, 16 off), the cursor every 16.
    static constexpr double kColourFrameRate_hz = 59.92;
    static constexpr double kMonoFrameRate_hz = 49.82;

    // `cellWidth` 9 repeats a glyph's eighth column in the ninth for the line
    // drawing characters 0xC0-0xDF, as the adapters did; 8 draws the font as it is.
    explicit ScreenRenderer(const BitmapFont& font = ConsoleFont(), int cellWidth = 9);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int CellWidth() const { return cellWidth_; }
    int CellHeight() const { return font_.Height(); }

    // Brings the picture up to `frame` as it shows at machine time `now_s`
    // (blink phases). Draws only what changed; returns the area drawn.
    PixelRect Draw(const TextFrame& frame, double now_s);
    // Redraw everything at the next Draw.
    void Invalidate() { drawnAll_ = false; }

    const std::vector<Pixel>& Pixels() const { return pixels_; }
    Pixel At(int x, int y) const { return pixels_[y * width_ + x]; }

    // When the last drawn picture changes by itself (a blink phase), or a
    // negative number when nothing on it blinks.
    double NextBlinkChange(double now_s) const;

  private:
    struct Look {
        Pixel fg, bg;
        bool glyph;      // the glyph's dots are drawn
        bool underline;  // the last row lit
    };
    Look LookOf(std::uint8_t attr, bool colour, bool blinkOn) const;
    void DrawCell(int row, int col, std::uint8_t ch, const Look& look, bool cursor);
    void DrawBorder(Pixel colour);

    const BitmapFont& font_;
    int cellWidth_;
    int width_, height_;
    std::vector<Pixel> pixels_;
    // What each cell shows, packed: character, attribute, blink and cursor phase.
    std::array<std::uint32_t, TextScreen::kRows * TextScreen::kCols> drawn_{};
    bool drawnAll_ = false;
    bool drawnColour_ = true;
    int drawnBorder_ = -1;
    bool blinking_ = false;  // the drawn picture has blinking text or a cursor
    double frameRate_hz_ = kColourFrameRate_hz;
};

}  // namespace hj
