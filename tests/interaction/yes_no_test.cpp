// The yes/no reader with its echo, and the mouse choices on prompt lines.
#include "interaction/yes_no.h"

#include <cstring>

#include "interaction/init_display.h"
#include "interaction/message_lines.h"
#include "interaction_fixture.h"

namespace hj {
namespace {

using YesNoTest = InteractionTest;

// Asks yes/no questions at chosen cursor positions and answers them by key or by click, then
// checks the returned capital letter and the echo. AskYesNo starts at the cursor, which also fixes
// where a click counts: on the Y and N of the prompt printed just before it. MouseDigit is tested
// separately, by placing the pointer in g.mouse and seeing whether the key variable changes.
TEST_F(YesNoTest, EchoDependsOnTheCursorColumn) {
    struct Case {
        int col;
        char key;
        char answer;
        const char* echo;
    } cases[] = {
        {40, 'y', 'Y', "YES"}, {40, 'n', 'N', "NO"}, {78, 'Y', 'Y', "YES"}, {79, 'Y', 'Y', "Y  "},
        {79, 'N', 'N', "NO"},  {80, 'y', 'Y', "Y"},  {80, 'n', 'N', "N"},
    };
    for (const Case& c : cases) {
        SimMachine fresh;
        Game game(fresh.machine);
        game.match.ColorMode = true;
        MouseInit(game);
        InitDisplay(game);
        game.match.SideToMove = BLACK;
        fresh.machine.screen.Locate(10, c.col);
        fresh.backend.KeyAt(0.1, c.key);
        EXPECT_EQ(AskYesNo(game), c.answer);
        // The echo is compared up to column 80 at most: at column 79 there is room for 81 - 79 = 2
        // characters, so "Y  " is checked as "Y ".
        const int length = std::min<int>(static_cast<int>(std::strlen(c.echo)), 81 - c.col);
        EXPECT_EQ(RowText(fresh.machine.screen, 10, c.col, length),
                  std::string(c.echo).substr(0, length))
            << "column " << c.col << " key " << c.key;
        EXPECT_EQ(CellFg(fresh.machine.screen, 10, c.col),
                  game.colours.BlackColor + game.colours.BrightAdd);
        EXPECT_FALSE(game.mouse.MouseVisible);
    }
}

TEST_F(YesNoTest, OnlyYAndNAnswer) {
    SetUpGame(4, 4);
    Screen().Locate(10, 40);
    sim.backend.KeyAt(0.1, KeyEsc);
    sim.backend.KeyAt(0.2, KeyEnter);
    sim.backend.KeyAt(0.3, 'x');
    sim.backend.KeyAt(0.4, KeyF(3));
    // The first key that counts; the four before it must neither answer nor leave anything in the
    // echo.
    sim.backend.KeyAt(0.5, 'n');
    EXPECT_EQ(AskYesNo(g), 'N');
    EXPECT_EQ(Text(10, 40, 3), "NO ");
    EXPECT_GE(sim.machine.Now(), 0.5);
}

TEST_F(YesNoTest, KeysTypedBeforeTheQuestionAreDiscarded) {
    SetUpGame(4, 4);
    sim.machine.PushKey('y');
    Screen().Locate(10, 40);
    sim.backend.KeyAt(0.2, 'n');
    EXPECT_EQ(AskYesNo(g), 'N');
}

TEST_F(YesNoTest, ClickOnTheYOrNOfThePrompt) {
    SetUpGame(4, 4);
    ShowMsg(g, WHITE, "OFFER A DRAW (Y/N)? ", SideColourMode::Bright);
    const int row = Screen().CursorRow();
    const int col = Screen().CursorCol();
    // The prompt ends in "Y/N)? ", so counting back from the cursor puts N at col - 4, the slash
    // at col - 5 and Y at col - 6.
    ASSERT_EQ(Char(row, col - 6), 'Y');
    // A click on "/" and one on the row below do nothing; the N answers.
    sim.backend.ClickAt(0.2, row, col - 5);
    sim.backend.ClickAt(0.6, row + 1, col - 6);
    sim.backend.ClickAt(1.0, row, col - 4);
    EXPECT_EQ(AskYesNo(g), 'N');
    EXPECT_GE(sim.machine.Now(), 1.1) << "the click acts on release";
    EXPECT_EQ(Text(row, col, 2), "NO");

    // A click on Y replaces a key read in the same pass.
    ShowMsg(g, WHITE, "OFFER A DRAW (Y/N)? ", SideColourMode::Bright);
    const double t = sim.machine.Now() + 0.5;
    sim.backend.KeyAt(t, 'n');
    // Key and click fall due together with opposite answers, so the result tells which one wins.
    sim.backend.ClickAt(t, row, col - 6);
    EXPECT_EQ(AskYesNo(g), 'Y');
    EXPECT_EQ(Text(row, col, 3), "YES");
}

TEST_F(YesNoTest, MouseDigitTakesAListedDigitUnderThePointer) {
    SetUpGame(4, 4);
    Screen().Locate(1, 1);
    Screen().Print("ROWS (4,5,6)? ");
    struct Case {
        int col;
        char expected;
    } cases[] = {{7, '4'}, {9, '5'}, {8, '?'}, {6, '?'}, {1, '?'}, {15, '?'}};
    for (const Case& c : cases) {
        char key = '?';
        g.mouse.MouseRow = 1;
        g.mouse.MouseCol = static_cast<int16_t>(c.col);
        // The key variable starts as '?' and keeps that value unless a listed digit is hit; column
        // 8 is a comma and column 15 lies past the text.
        MouseDigit(g.m, g.mouse, key, 1, 14, 4, 6);
        EXPECT_EQ(key, c.expected) << "column " << c.col;
    }
    // Digits outside the bounds and clicks on another row are ignored.
    char key = '?';
    // Column 11 shows a 6, which is on the screen but above the upper bound of 5.
    g.mouse.MouseCol = 11;
    MouseDigit(g.m, g.mouse, key, 1, 14, 4, 5);
    EXPECT_EQ(key, '?');
    g.mouse.MouseRow = 2;
    // On row 1 this column would give 5, so the row alone makes the difference.
    g.mouse.MouseCol = 9;
    MouseDigit(g.m, g.mouse, key, 1, 14, 4, 6);
    EXPECT_EQ(key, '?');
}

}  // namespace
}  // namespace hj
