/*
 * Exercises TextScreen, a grid of 25 rows by 80 columns whose cells hold a character and a colour
 * attribute. Color and Locate set the state that the next Print uses, and Print moves the cursor
 * on, so the order of calls decides where and how text lands. Results are read back with ReadCell
 * or RowText, with rows and columns counted from 1.
 */
#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include "platform/sim/screen_text.h"

namespace hj {
namespace {

TEST(TextScreenTest, PrintWritesInTheCurrentColourAndAdvances) {
    TextScreen screen;
    screen.Color(14, 1);
    screen.Locate(3, 10);
    screen.Print("AB");
    EXPECT_EQ(screen.ReadCell(3, 10), (ScreenCell{'A', 0x1E}));
    EXPECT_EQ(screen.ReadCell(3, 11), (ScreenCell{'B', 0x1E}));
    EXPECT_EQ(screen.CursorRow(), 3);
    EXPECT_EQ(screen.CursorCol(), 12);
    // 16 added to the foreground is the blink bit.
    screen.Color(31, 4);
    // The attribute is blink x 128 + background x 16 + foreground: 31 is 16 + 15, so 0x80 + 0x40 +
    // 0x0F = 0xCF.
    screen.Print("C");
    EXPECT_EQ(screen.ReadCell(3, 12).attr, 0xCF);
}

TEST(TextScreenTest, PrintWrapsAfterColumn80AndNeverScrolls) {
    TextScreen screen;
    screen.Locate(1, 79);
    screen.Print("XYZ");
    EXPECT_EQ(RowText(screen, 1, 79, 2), "XY");
    EXPECT_EQ(screen.ReadCell(2, 1).ch, 'Z');
    EXPECT_EQ(screen.CursorRow(), 2);
    EXPECT_EQ(screen.CursorCol(), 2);

    screen.Locate(1, 1);
    screen.Print("TOP");
    screen.Locate(25, 78);
    screen.Print("12345");  // 4 and 5 fall off the end of the screen
    EXPECT_EQ(RowText(screen, 25, 78, 3), "123");
    EXPECT_EQ(RowText(screen, 1, 1, 3), "TOP") << "the screen scrolled";
    EXPECT_EQ(RowText(screen, 24, 1, 3), "   ");
    // Locate makes writing possible again.
    screen.Locate(25, 1);
    screen.Print("Q");
    EXPECT_EQ(screen.ReadCell(25, 1).ch, 'Q');
}

TEST(TextScreenTest, EveryByteIsAGlyph) {
    TextScreen screen;
    // The explicit length makes a four-byte string. Carriage return, line feed and bell take a
    // cell each instead of moving the cursor or sounding.
    screen.Print(std::string("\x01\x0D\x0A\x07", 4));
    EXPECT_EQ(RowText(screen, 1, 1, 4), std::string("\x01\x0D\x0A\x07", 4));
    EXPECT_EQ(screen.CursorCol(), 5);
}

TEST(TextScreenTest, ClsFillsWithTheCurrentBackgroundAndHomesTheCursor) {
    TextScreen screen;
    screen.Print("junk");
    screen.Color(7, 1);
    screen.Cls();
    for (int row : {1, 13, 25}) {
        for (int col : {1, 40, 80}) {
            EXPECT_EQ(screen.ReadCell(row, col), (ScreenCell{' ', 0x17}));
        }
    }
    EXPECT_EQ(screen.CursorRow(), 1);
    EXPECT_EQ(screen.CursorCol(), 1);
}

TEST(TextScreenTest, LocateClampsAndReadCellOutsideIsBlank) {
    TextScreen screen;
    screen.Locate(0, 99);
    EXPECT_EQ(screen.CursorRow(), 1);
    EXPECT_EQ(screen.CursorCol(), 80);
    screen.Locate(30, -5);
    EXPECT_EQ(screen.CursorRow(), 25);
    EXPECT_EQ(screen.CursorCol(), 1);
    // Locate pulls its arguments into range, but ReadCell does not: row 26 gives a default cell,
    // not one from row 25.
    EXPECT_EQ(screen.ReadCell(26, 1), ScreenCell{});
}

TEST(TextScreenTest, SaveAndRestoreTheScreenState) {
    TextScreen screen;
    screen.Color(28, 2);  // blinking bright red on green
    screen.Locate(12, 37);
    const ScreenState saved = screen.SaveState();
    // The third argument sets the border, which RestoreState leaves at 3.
    screen.Color(7, 0, 3);
    screen.Locate(25, 72);
    screen.Print("12:00:00");
    screen.RestoreState(saved);
    EXPECT_EQ(screen.CursorRow(), 12);
    EXPECT_EQ(screen.CursorCol(), 37);
    EXPECT_EQ(screen.Fg(), 28);
    EXPECT_EQ(screen.Bg(), 2);
    EXPECT_EQ(screen.Border(), 3) << "the border is not part of the state";
    screen.Print("Y");
    EXPECT_EQ(screen.ReadCell(12, 37), (ScreenCell{'Y', 0xAC}));
}

TEST(TextScreenTest, CentreColumn) {
    struct Case {
        int length, column;
    };
    // The column is not simply 40 minus half the length: 24 and 26 both give 28. A full row of 80
    // gives 0, one left of the first column.
    for (const Case c : {Case{20, 30}, {21, 30}, {24, 28}, {26, 28}, {0, 40}, {1, 40}, {80, 0}}) {
        EXPECT_EQ(TextScreen::CentreColumn(c.length), c.column) << "length " << c.length;
    }
}

TEST(TextScreenTest, GenerationChangesOnlyWithTheCells) {
    TextScreen screen;
    const auto before = screen.Generation();
    screen.Locate(5, 5);
    screen.Color(3, 0);
    EXPECT_EQ(screen.Generation(), before);
    screen.Print(" ");  // a blank in another colour is a change
    EXPECT_NE(screen.Generation(), before);
    const auto after = screen.Generation();
    // Print moved the cursor on, so it has to go back for the second blank to hit the same cell.
    screen.Locate(5, 5);
    screen.Print(" ");  // the same cell again is not
    EXPECT_EQ(screen.Generation(), after);
    // The border lies outside the cells, yet changing it counts as a change too.
    screen.SetBorder(4);
    EXPECT_NE(screen.Generation(), after);
}

}  // namespace
}  // namespace hj
