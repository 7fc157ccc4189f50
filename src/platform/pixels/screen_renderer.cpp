/*
 * Draws a text frame into a pixel buffer and reports the rectangle that changed. FrameOf captures
 * the screen with the mouse pointer drawn in; Draw packs what each cell shows into one number,
 * compares it with the number last drawn there, and sends the differing cells through LookOf and
 * DrawCell. Draw also records the frame rate and whether anything blinks. NextBlinkChange works
 * from that record, so it answers for the frame drawn last.
 */
#include "platform/pixels/screen_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/attribute.h"

namespace hj {
namespace {

// Whole periods in display frames, on and off together: characters show for 16 frames and hide for
// 16, the cursor for 8 and 8.
constexpr int kCharBlinkFrames = 32;
constexpr int kCursorBlinkFrames = 16;
// The line drawing characters whose ninth column continues the eighth.
constexpr std::uint8_t kFirstLineChar = 0xC0, kLastLineChar = 0xDF;

// The nine dots of a cell row (bit 8 the leftmost) as all-ones or all-zero
// masks, so a row is drawn without branches.
struct DotMasks {
    // Indexed by the nine dots as a number: entry 0x100 has all ones in column 0 and zeros
    // elsewhere.
    std::array<std::array<Pixel, 9>, 512> of{};
    constexpr DotMasks() {
        for (int dots = 0; dots < 512; ++dots) {
            for (int x = 0; x < 9; ++x) of[dots][x] = (dots >> (8 - x)) & 1 ? ~Pixel{0} : 0;
        }
    }
};
constexpr DotMasks kDotMasks;

// True in the on phase. At frame 40 with a period of 32 the remainder is 8, below 16, so the phase
// is on.
bool FirstHalf(double now_s, double rate_hz, int periodFrames) {
    const double frames = now_s * rate_hz;
    return std::fmod(frames, periodFrames) < periodFrames / 2.0;
}

}  // namespace

TextFrame FrameOf(const TextScreen& screen, const MouseDriver& mouse) {
    TextFrame frame;
    for (int row = 1; row <= TextScreen::kRows; ++row) {
        for (int col = 1; col <= TextScreen::kCols; ++col)
            frame.At(row, col) = mouse.ShownCell(row, col, screen.ReadCell(row, col));
    }
    frame.border = screen.Border();
    frame.colour = screen.ColourBurst();
    frame.cursorRow = screen.CursorRow();
    frame.cursorCol = screen.CursorCol();
    return frame;
}

// Any cell width but 8 becomes 9, the two cases DrawCell handles. Members are initialised in
// declaration order, so cellWidth_ must be declared before width_, and both sizes before pixels_.
ScreenRenderer::ScreenRenderer(const BitmapFont& font, int cellWidth)
    : font_(font),
      cellWidth_(cellWidth == 8 ? 8 : 9),
      width_(TextScreen::kCols * cellWidth_ + 2 * kBorder),
      height_(TextScreen::kRows * font.Height() + 2 * kBorder),
      pixels_(static_cast<std::size_t>(width_) * height_, kColourPalette[0]) {}

// In the off phase of a blink the glyph is dropped but the background stays. On the monochrome
// display hidden is tested before reverse and so wins over it, and an underline blinks together
// with its character.
ScreenRenderer::Look ScreenRenderer::LookOf(std::uint8_t attr, bool colour, bool blinkOn) const {
    const Attribute a = DecodeAttribute(attr);
    const bool shown = !a.blink || blinkOn;
    if (colour) return Look{kColourPalette[a.fg], kColourPalette[a.bg], shown, false};
    const MonochromeLook mono = MonochromeLookOf(attr);
    if (mono.hidden) return Look{kPhosphorDark, kPhosphorDark, false, false};
    if (mono.reverse) return Look{kPhosphorDark, kPhosphorNormal, shown, false};
    return Look{mono.bright ? kPhosphorBright : kPhosphorNormal, kPhosphorDark, shown,
                shown && mono.underline};
}

void ScreenRenderer::DrawCell(int row, int col, std::uint8_t ch, const Look& look, bool cursor) {
    // Locals, not members, in the loop: the pixel stores could alias them.
    const int height = font_.Height(), width = width_;
    const bool ninth = cellWidth_ == 9;
    // The cursor covers the third and second rows from the bottom: rows 13 and 14 of a font 16
    // high.
    const int cursorTop = height - 3, cursorBottom = height - 2;
    const bool lineChar = ch >= kFirstLineChar && ch <= kLastLineChar;
    Pixel* line = &pixels_[static_cast<std::size_t>(kBorder + (row - 1) * height) * width +
                           kBorder + (col - 1) * cellWidth_];
    // With an all-ones mask, bg ^ diff is the foreground; with a zero mask, bg is left as it is.
    const Pixel bg = look.bg, diff = look.fg ^ look.bg;
    for (int y = 0; y < height; ++y, line += width) {
        // A blanked glyph gives no dots, yet a cursor in the cell is still drawn by the test
        // below.
        unsigned dots = look.glyph ? font_.Row(ch, y) : 0;
        if ((look.underline && y == height - 1) ||
            (cursor && y >= cursorTop && y <= cursorBottom)) {
            dots = 0x1FF;
        } else {
            // The shift makes room for the ninth column. A row of 0x81 becomes 0x102, or 0x103 for
            // a line character, whose last dot is repeated so that lines join between cells.
            dots = dots << 1 | (lineChar ? dots & 1 : 0);
        }
        const std::array<Pixel, 9>& mask = kDotMasks.of[dots];
        for (int x = 0; x < 8; ++x) line[x] = bg ^ (diff & mask[x]);
        // With 8-dot cells this pixel belongs to the neighbour on the right, so it must be left
        // alone.
        if (ninth) line[8] = bg ^ (diff & mask[8]);
    }
}

// Writes just the strips around the text area, so Draw can call it after the cells without erasing
// them.
void ScreenRenderer::DrawBorder(Pixel colour) {
    const int textBottom = height_ - kBorder, textRight = width_ - kBorder;
    for (int y = 0; y < height_; ++y) {
        Pixel* line = &pixels_[static_cast<std::size_t>(y) * width_];
        if (y < kBorder || y >= textBottom) {
            std::fill(line, line + width_, colour);
        } else {
            std::fill(line, line + kBorder, colour);
            std::fill(line + textRight, line + width_, colour);
        }
    }
}

PixelRect ScreenRenderer::Draw(const TextFrame& frame, double now_s) {
    // The packed cell values do not include the display type, so a switch between colour and
    // monochrome has to force every cell to be redrawn.
    if (!drawnAll_ || frame.colour != drawnColour_) {
        drawnAll_ = false;
        drawnColour_ = frame.colour;
        frameRate_hz_ = frame.colour ? kColourFrameRate_hz : kMonoFrameRate_hz;
    }
    const bool charOn = FirstHalf(now_s, frameRate_hz_, kCharBlinkFrames);
    const bool cursorOn = frame.cursorShown && FirstHalf(now_s, frameRate_hz_, kCursorBlinkFrames);
    // Starts as an inside-out box; right still being 0 after the loop means that no cell was
    // drawn.
    int left = TextScreen::kCols + 1, right = 0, top = TextScreen::kRows + 1, bottom = 0;
    bool blinking = frame.cursorShown;
    for (int row = 1; row <= TextScreen::kRows; ++row) {
        for (int col = 1; col <= TextScreen::kCols; ++col) {
            const int index = (row - 1) * TextScreen::kCols + col - 1;
            const ScreenCell cell = frame.cells[index];
            const bool blinks = cell.attr & kBlinkBit;
            blinking = blinking || blinks;
            const bool cursor = cursorOn && row == frame.cursorRow && col == frame.cursorCol;
            // The blink phase is included just for blinking cells, so steady ones are not redrawn
            // when it flips. Bit 18 keeps the number from being zero. A steady 'A' with attribute
            // 7 and no cursor gives 0x40741.
            const std::uint32_t shows =
                cell.ch | cell.attr << 8 | (blinks && charOn) << 16 | cursor << 17 | 1u << 18;
            if (drawnAll_ && drawn_[index] == shows) continue;
            drawn_[index] = shows;
            DrawCell(row, col, cell.ch, LookOf(cell.attr, frame.colour, charOn), cursor);
            left = std::min(left, col);
            right = std::max(right, col);
            top = std::min(top, row);
            bottom = std::max(bottom, row);
        }
    }
    blinking_ = blinking;
    // The monochrome display has no border colour.
    const int border = frame.colour ? frame.border & 15 : 0;
    // The border surrounds the text, so a change to it reports the whole picture. drawnAll_ is set
    // here, once both cells and border are in place.
    if (!drawnAll_ || border != drawnBorder_) {
        drawnBorder_ = border;
        DrawBorder(frame.colour ? kColourPalette[border] : kPhosphorDark);
        drawnAll_ = true;
        return PixelRect{0, 0, width_, height_};
    }
    if (right == 0) return PixelRect{};
    // One box round all changed cells, which may take in unchanged ones: changes at row 2, column
    // 3 and row 5, column 10 give a box 8 cells wide and 4 high.
    return PixelRect{kBorder + (left - 1) * cellWidth_, kBorder + (top - 1) * CellHeight(),
                     (right - left + 1) * cellWidth_, (bottom - top + 1) * CellHeight()};
}

// Returns a time on the same clock as now_s, or -1 when nothing blinks. At frame 20 with steps of
// 8 the next change is at frame 24. If characters blink without a cursor, every other such time
// changes nothing, and Draw then returns an empty rectangle.
double ScreenRenderer::NextBlinkChange(double now_s) const {
    if (!blinking_) return -1;
    // Both phases change on whole multiples of the cursor's half period.
    const double step = kCursorBlinkFrames / 2.0;
    const double frames = now_s * frameRate_hz_;
    return (std::floor(frames / step) + 1) * step / frameRate_hz_;
}

}  // namespace hj
