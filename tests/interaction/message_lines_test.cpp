// The message lines of both sides and saving a screen line.
#include "interaction/message_lines.h"

#include "interaction_fixture.h"

namespace hj {
namespace {

using MessageLineTest = InteractionTest;

// Checks that a side's message line is written, padded and cleared from column 29 to column 80,
// and that SaveLine brings back such a stretch with its colours. The tests first fill the row with
// a marker character, so cells that were wrongly left alone or wrongly overwritten show up.
TEST_F(MessageLineTest, ShowMsgWritesInTheSideColourAndBlanksTheRest) {
    SetUpGame(6, 8);
    Screen().Locate(3, 29);
    Screen().Print(std::string(52, '#'));  // the top message line of a 6-row board
    ShowMsg(g, WHITE, "HELLO", SideColourMode::Bright);
    EXPECT_EQ(Text(3, 29, 52), "HELLO" + std::string(47, ' '));
    EXPECT_EQ(Fg(3, 29), g.colours.WhiteColor + g.colours.BrightAdd);
    EXPECT_EQ(Bg(3, 29), g.colours.Background);
    EXPECT_EQ(Fg(3, 40), g.colours.TextColor);
    EXPECT_EQ(Screen().CursorRow(), 3);
    EXPECT_EQ(Screen().CursorCol(), 34) << "the cursor waits after the text";

    ShowMsg(g, BLACK, "THINKING", SideColourMode::BrightBlinking);
    EXPECT_EQ(Text(22, 29, 8), "THINKING");
    // Adding 16 to a foreground colour makes it blink, on top of the bright offset.
    EXPECT_EQ(Fg(22, 29), g.colours.BlackColor + g.colours.BrightAdd + 16);

    ClearMsg(g, WHITE);
    EXPECT_EQ(Text(3, 29, 52), std::string(52, ' '));
    EXPECT_EQ(Text(3, 1, 28), std::string(28, ' '));
}

TEST_F(MessageLineTest, SavedLineComesBackInItsOwnColours) {
    SetUpGame(4, 4);
    Screen().Locate(7, 29);
    Screen().Color(15, 1);
    Screen().Print("AB");
    Screen().Color(4 + 16, 3);  // blinking red on cyan
    Screen().Print("C");
    SavedLine line;
    SaveLine(g.m.screen, 7, 29, line, SaveLineMode::Save);
    // Columns 29 to 80 make 80 - 29 + 1 = 52 cells.
    EXPECT_EQ(line.chars.size(), 52u);

    Screen().Color(7, 0);
    Screen().Locate(7, 1);
    // The whole row is overwritten, columns 1 to 28 included, so the z still at column 28 shows
    // that the restore starts at its own column.
    Screen().Print(std::string(80, 'z'));
    SaveLine(g.m.screen, 7, 29, line, SaveLineMode::Restore);
    EXPECT_EQ(Text(7, 29, 4), "ABC ");
    EXPECT_EQ(Text(7, 28, 1), "z");
    EXPECT_EQ(Fg(7, 29), 15);
    EXPECT_EQ(Bg(7, 29), 1);
    // The blink survives in the foreground number: 4 + 16 = 20.
    EXPECT_EQ(Fg(7, 31), 20);
    EXPECT_EQ(Bg(7, 31), 3);
    EXPECT_EQ(Screen().ReadCell(7, 80), (ScreenCell{' ', 0x07}));
}

}  // namespace
}  // namespace hj
