// How cells look on a terminal, where the screen stands, and the final screen.
#include "platform/terminal/presentation.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"

namespace hj {
namespace {

// Builds an expected look. The flags default to false, so a case writes them only up to the last
// one it sets, and their order counts.
CellLook Look(int fg, int bg, bool bold = false, bool underline = false, bool reverse = false,
              bool blink = false, bool hidden = false) {
    CellLook look;
    look.fg = fg;
    look.bg = bg;
    look.bold = bold;
    look.underline = underline;
    look.reverse = reverse;
    look.blink = blink;
    look.hidden = hidden;
    return look;
}

TEST(PresentationTest, ColourCells) {
    struct Case {
        std::uint8_t attr;
        Palette palette;
        CellLook look;
    };
    // The low four bits are the foreground, the next three the background, the top bit blinks. PC
    // and terminal colours swap the red and blue bits: in 0x1E the background 1 becomes 4, and the
    // foreground 14 becomes 3 plus 8 for brightness, or 3 in bold with eight colours.
    const Case cases[] = {
        {0x1E, Palette::Sixteen, Look(11, 4)},  // yellow on blue
        {0x1E, Palette::Eight, Look(3, 4, true)},
        {0x07, Palette::Sixteen, Look(7, 0)},
        {0x4F, Palette::Sixteen, Look(15, 1)},                             // bright white on red
        {0x9F, Palette::Sixteen, Look(15, 4, false, false, false, true)},  // blinking, on blue
        {0x63, Palette::Sixteen, Look(6, 3)},                              // cyan on brown
        {0x08, Palette::Sixteen, Look(8, 0)},                              // dark grey
    };
    for (const Case c : cases) {
        // The cast makes the attribute print as a hexadecimal number; a plain uint8_t would print
        // as a character.
        EXPECT_EQ(LookOf(c.attr, true, c.palette), c.look) << std::hex << int{c.attr};
    }
}

TEST(PresentationTest, MonochromeCellsHaveNoHues) {
    struct Case {
        std::uint8_t attr;
        CellLook look;
    };
    // Foreground 1 is underlined, with brightness added for 9. Foreground 0 turns into reverse
    // video on any background but 0, where the cell is hidden instead.
    const Case cases[] = {
        {0x07, Look(7, 0)},
        {0x0F, Look(15, 0)},
        {0x0E, Look(15, 0)},  // bright yellow is just bright
        {0x02, Look(7, 0)},
        {0x01, Look(7, 0, false, true)},
        {0x09, Look(15, 0, false, true)},
        {0x70, Look(7, 0, false, false, true)},  // dark on light: reverse video
        {0x10, Look(7, 0, false, false, true)},
        {0xF0, Look(7, 0, false, false, true, true)},
        {0x87, Look(7, 0, false, false, false, true)},
        {0x47, Look(7, 0)},  // a background under a light foreground is not shown
        {0x00, Look(7, 0, false, false, false, false, true)},
    };
    for (const Case c : cases) {
        EXPECT_EQ(LookOf(c.attr, false, Palette::Sixteen), c.look) << std::hex << int{c.attr};
    }
    // Without sixteen colours brightness is bold.
    EXPECT_EQ(LookOf(0x0F, false, Palette::Eight), Look(7, 0, true));
    // With no palette the hues go even though colour is on; only the brightness of yellow is left,
    // as bold.
    EXPECT_EQ(LookOf(0x1E, true, Palette::None), Look(7, 0, true));
}

TEST(PresentationTest, LayoutCentresTheScreen) {
    struct Case {
        int lines, cols;
        bool fits;
        int top, left;
    };
    // The spare lines and columns are halved, rounding down: 30 lines leave 5, so the top is 2.
    // One line or column too few and the screen does not fit, with both offsets 0.
    for (const Case c : {Case{25, 80, true, 0, 0},
                         {30, 100, true, 2, 10},
                         {26, 81, true, 0, 0},
                         {24, 80, false, 0, 0},
                         {25, 79, false, 0, 0},
                         {50, 200, true, 12, 60}}) {
        const Layout layout = LayoutFor(c.lines, c.cols);
        EXPECT_EQ(layout.fits, c.fits) << c.lines << "x" << c.cols;
        EXPECT_EQ(layout.top, c.top);
        EXPECT_EQ(layout.left, c.left);
    }
}

TEST(PresentationTest, FinalScreenIsTextWithColours) {
    TextScreen screen;
    screen.Color(14, 1);
    // Byte 1 is the white face of code page 437, expected as U+263A in the output.
    screen.Print("HI\x01");
    const std::string text = FinalScreenText(screen, Palette::Sixteen);
    const std::string firstLine = text.substr(0, text.find('\n'));
    // Searching backwards from position 0 tests for a prefix. Bright yellow is 93 and blue 44; the
    // untouched rest of the line returns to 37 on 40.
    EXPECT_EQ(firstLine.rfind("\033[0;93;44mHI\u263A\033[0;37;40m", 0), 0u) << firstLine;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
    EXPECT_NE(firstLine.find("\033[0m"), std::string::npos);
    // Monochrome: no colour numbers beyond grey and white.
    screen.SetColourBurst(false);
    // The cells are unchanged, yet the same attribute now comes out as bright white on black.
    const std::string mono = FinalScreenText(screen, Palette::Sixteen);
    EXPECT_EQ(mono.rfind("\033[0;97;40mHI\u263A", 0), 0u);
    EXPECT_EQ(mono.find("44m"), std::string::npos);
}

}  // namespace
}  // namespace hj
