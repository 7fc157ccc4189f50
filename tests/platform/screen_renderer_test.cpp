// The text screen in pixels: glyph dots from the font, the ninth column, the
// colour and monochrome presentations, blinking, the cursor, the border and
// drawing only what changed.
#include "platform/pixels/screen_renderer.h"

#include <gtest/gtest.h>

#include <vector>

namespace hj {
namespace {

constexpr int kB = ScreenRenderer::kBorder;

TextFrame BlankFrame(std::uint8_t attr = 0x07) {
    TextFrame frame;
    for (ScreenCell& cell : frame.cells) cell = ScreenCell{' ', attr};
    return frame;
}

// The dots of one cell as drawn: true where the pixel is `fg`; fails on any
// pixel that is neither `fg` nor `bg`.
std::vector<std::vector<bool>> CellDots(const ScreenRenderer& picture, int row, int col, Pixel fg,
                                        Pixel bg) {
    std::vector<std::vector<bool>> dots;
    for (int y = 0; y < picture.CellHeight(); ++y) {
        std::vector<bool> line;
        for (int x = 0; x < picture.CellWidth(); ++x) {
            const Pixel p = picture.At(kB + (col - 1) * picture.CellWidth() + x,
                                       kB + (row - 1) * picture.CellHeight() + y);
            EXPECT_TRUE(p == fg || p == bg) << std::hex << p << " at " << x << "," << y;
            line.push_back(p == fg);
        }
        dots.push_back(line);
    }
    return dots;
}

// The font's dots of a character in a cell of `width`, the ninth column as the
// adapters fill it.
std::vector<std::vector<bool>> FontDots(std::uint8_t ch, int width) {
    const BitmapFont& font = ConsoleFont();
    std::vector<std::vector<bool>> dots;
    for (int y = 0; y < font.Height(); ++y) {
        std::vector<bool> line;
        for (int x = 0; x < 8; ++x) line.push_back(font.Row(ch, y) & (0x80 >> x));
        if (width == 9) line.push_back(ch >= 0xC0 && ch <= 0xDF && (font.Row(ch, y) & 1));
        dots.push_back(line);
    }
    return dots;
}

TEST(ScreenRendererTest, CellsShowTheFontsDotsWithTheNinthColumnOfTheLineCharacters) {
    // 'A', a double line corner (0xC9), a single line across (0xC4), the
    // vertical line (0xB3, outside the line range: blank ninth column), the
    // full block and the shades.
    const std::uint8_t chars[] = {'A', 'g', 0xC9, 0xC4, 0xB3, 0xDB, 0xB1, 0xDF, 0xE0, 2};
    for (const int width : {9, 8}) {
        ScreenRenderer picture(ConsoleFont(), width);
        EXPECT_EQ(picture.Width(), 80 * width + 2 * kB);
        EXPECT_EQ(picture.Height(), 25 * 16 + 2 * kB);
        TextFrame frame = BlankFrame(0x1E);
        int col = 1;
        for (const std::uint8_t ch : chars) frame.At(3, col++) = ScreenCell{ch, 0x1E};
        frame.At(25, 80) = ScreenCell{'Z', 0x1E};
        picture.Draw(frame, 0);
        col = 1;
        for (const std::uint8_t ch : chars) {
            EXPECT_EQ(CellDots(picture, 3, col++, kColourPalette[14], kColourPalette[1]),
                      FontDots(ch, width))
                << "character " << int{ch} << ", " << width << " dots";
        }
        EXPECT_EQ(CellDots(picture, 25, 80, kColourPalette[14], kColourPalette[1]),
                  FontDots('Z', width));
    }
}

TEST(ScreenRendererTest, AttributesGiveTheColourAdaptersSixteenColours) {
    struct Case {
        std::uint8_t attr;
        Pixel fg, bg;
    };
    const Case cases[] = {
        {0x1E, Rgb(0xFF, 0xFF, 0x55), Rgb(0x00, 0x00, 0xAA)},  // yellow on blue
        {0x06, Rgb(0xAA, 0x55, 0x00), Rgb(0, 0, 0)},           // brown, not dark yellow
        {0x30, Rgb(0, 0, 0), Rgb(0x00, 0xAA, 0xAA)},           // black on cyan
        {0x48, Rgb(0x55, 0x55, 0x55), Rgb(0xAA, 0x00, 0x00)},  // dark grey on red
        {0x5A, Rgb(0x55, 0xFF, 0x55), Rgb(0xAA, 0x00, 0xAA)},
        {0x6C, Rgb(0xFF, 0x55, 0x55), Rgb(0xAA, 0x55, 0x00)},
        {0x7F, Rgb(0xFF, 0xFF, 0xFF), Rgb(0xAA, 0xAA, 0xAA)},
        {0x29, Rgb(0x55, 0x55, 0xFF), Rgb(0x00, 0xAA, 0x00)},
        {0x0B, Rgb(0x55, 0xFF, 0xFF), Rgb(0, 0, 0)},
        {0x0D, Rgb(0xFF, 0x55, 0xFF), Rgb(0, 0, 0)},
    };
    ScreenRenderer picture;
    TextFrame frame = BlankFrame();
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        frame.At(10, 1 + 2 * i) = ScreenCell{0xDB, cases[i].attr};  // all foreground
        frame.At(10, 2 + 2 * i) = ScreenCell{' ', cases[i].attr};   // all background
    }
    picture.Draw(frame, 0);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const int y = kB + 9 * 16 + 5;
        EXPECT_EQ(picture.At(kB + 2 * i * 9 + 3, y), cases[i].fg) << std::hex << int{cases[i].attr};
        EXPECT_EQ(picture.At(kB + (2 * i + 1) * 9 + 3, y), cases[i].bg)
            << std::hex << int{cases[i].attr};
    }
}

TEST(ScreenRendererTest, MonochromeShowsIntensityUnderlineAndReverseButNoHues) {
    struct Case {
        std::uint8_t attr;
        Pixel fg, bg;
        bool underline;
        bool glyph;
    };
    const Case cases[] = {
        {0x07, kPhosphorNormal, kPhosphorDark, false, true},
        {0x0F, kPhosphorBright, kPhosphorDark, false, true},
        {0x1E, kPhosphorBright, kPhosphorDark, false, true},  // the colour screen's yellow on blue
        {0x01, kPhosphorNormal, kPhosphorDark, true, true},
        {0x09, kPhosphorBright, kPhosphorDark, true, true},
        {0x70, kPhosphorDark, kPhosphorNormal, false, true},   // reverse
        {0x00, kPhosphorNormal, kPhosphorDark, false, false},  // not shown: all dark
    };
    ScreenRenderer picture;
    TextFrame frame = BlankFrame();
    frame.colour = false;
    frame.border = 1;
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        frame.At(5, 1 + i) = {'H', cases[i].attr};
    picture.Draw(frame, 0);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const Case& c = cases[i];
        auto expected = FontDots('H', 9);
        if (!c.glyph) expected = std::vector<std::vector<bool>>(16, std::vector<bool>(9, false));
        if (c.underline) expected[15] = std::vector<bool>(9, true);
        EXPECT_EQ(CellDots(picture, 5, 1 + i, c.fg, c.bg), expected) << std::hex << int{c.attr};
    }
    // No border colour on a monochrome display.
    EXPECT_EQ(picture.At(0, 0), kPhosphorDark);
    EXPECT_EQ(picture.At(picture.Width() - 1, picture.Height() - 1), kPhosphorDark);
}

TEST(ScreenRendererTest, BlinkingTextAndTheCursorFollowTheAdaptersFrameCounts) {
    const double frame_s = 1 / ScreenRenderer::kColourFrameRate_hz;
    ScreenRenderer picture;
    TextFrame frame = BlankFrame();
    frame.At(1, 1) = {'B', 0x9F};  // blinking bright white on blue
    frame.At(1, 2) = {'B', 0x1F};
    const auto blinkOn = FontDots('B', 9);
    const auto blinkOff = std::vector<std::vector<bool>>(16, std::vector<bool>(9, false));
    const Pixel fg = kColourPalette[15], bg = kColourPalette[1];
    struct Case {
        double at_s;
        bool shown;
    };
    // 16 frames on, 16 off.
    for (const Case c : {Case{0, true},
                         {15.5 * frame_s, true},
                         {16.5 * frame_s, false},
                         {31.5 * frame_s, false},
                         {32.5 * frame_s, true}}) {
        picture.Draw(frame, c.at_s);
        EXPECT_EQ(CellDots(picture, 1, 1, fg, bg), c.shown ? blinkOn : blinkOff) << c.at_s;
        EXPECT_EQ(CellDots(picture, 1, 2, fg, bg), blinkOn) << c.at_s;
    }
    EXPECT_NEAR(picture.NextBlinkChange(33 * frame_s), 40 * frame_s, 1e-9);

    // The cursor: the cell's foreground on rows 13 and 14, 8 frames on, 8 off.
    TextFrame cursor = BlankFrame(0x07);
    cursor.cursorShown = true;
    cursor.cursorRow = 12;
    cursor.cursorCol = 40;
    cursor.At(12, 40) = {'_', 0x4E};
    auto underCursor = FontDots('_', 9);
    underCursor[13] = underCursor[14] = std::vector<bool>(9, true);
    for (const Case c :
         {Case{0, true}, {7.5 * frame_s, true}, {8.5 * frame_s, false}, {16.5 * frame_s, true}}) {
        picture.Draw(cursor, c.at_s);
        EXPECT_EQ(CellDots(picture, 12, 40, kColourPalette[14], kColourPalette[4]),
                  c.shown ? underCursor : FontDots('_', 9))
            << c.at_s;
    }
    // Nothing blinks once the cursor is hidden and no text blinks.
    picture.Draw(BlankFrame(), 0);
    EXPECT_LT(picture.NextBlinkChange(0), 0);
}

TEST(ScreenRendererTest, DrawsTheBorderAndOnlyWhatChanged) {
    ScreenRenderer picture;
    TextFrame frame = BlankFrame(0x17);
    frame.border = 4;
    PixelRect drawn = picture.Draw(frame, 0);
    EXPECT_EQ(drawn.width, picture.Width());
    EXPECT_EQ(drawn.height, picture.Height());
    const Pixel red = kColourPalette[4];
    for (const auto& [x, y] : {std::pair{0, 0},
                               {kB - 1, kB - 1},
                               {picture.Width() - 1, 300},
                               {400, picture.Height() - 1},
                               {kB - 1, 200}}) {
        EXPECT_EQ(picture.At(x, y), red) << x << "," << y;
    }
    EXPECT_EQ(picture.At(kB, kB), kColourPalette[1]);

    // Unchanged: nothing drawn, no pixel touched.
    const std::vector<Pixel> before = picture.Pixels();
    EXPECT_TRUE(picture.Draw(frame, 0.1).Empty());
    EXPECT_EQ(picture.Pixels(), before);

    // Two cells: the rectangle that holds both.
    frame.At(2, 5) = {'x', 0x17};
    frame.At(4, 3) = {'y', 0x17};
    drawn = picture.Draw(frame, 0.2);
    EXPECT_EQ(drawn.x, kB + 2 * 9);
    EXPECT_EQ(drawn.y, kB + 1 * 16);
    EXPECT_EQ(drawn.width, 3 * 9);
    EXPECT_EQ(drawn.height, 3 * 16);

    // A new border colour redraws the border; the cells stay as they are.
    frame.border = 2;
    drawn = picture.Draw(frame, 0.3);
    EXPECT_FALSE(drawn.Empty());
    EXPECT_EQ(picture.At(0, 0), kColourPalette[2]);
    EXPECT_EQ(CellDots(picture, 2, 5, kColourPalette[7], kColourPalette[1]), FontDots('x', 9));
}

TEST(ScreenRendererTest, TheMousePointerIsDrawnIntoItsCell) {
    TextScreen screen;
    screen.Color(14, 1);
    screen.Cls();
    MouseDriver mouse;
    mouse.SetAvailable(true);
    mouse.Reset();
    mouse.SetTextCursor(0, 0x7000, 0x0F04);
    mouse.Feed(8 * 9, 8 * 4, 0);  // row 5, column 10
    EXPECT_EQ(FrameOf(screen, mouse).At(5, 10), (ScreenCell{' ', 0x1E}));
    mouse.Show();
    const TextFrame frame = FrameOf(screen, mouse);
    EXPECT_EQ(frame.At(5, 10), (ScreenCell{4, 0x1F}));
    EXPECT_EQ(frame.At(5, 11), (ScreenCell{' ', 0x1E}));
    EXPECT_FALSE(frame.cursorShown);
}

}  // namespace
}  // namespace hj
