// The mouse services on the machine's mouse driver.
#include "interaction/mouse.h"

#include "interaction/mouse_square.h"
#include "interaction_fixture.h"

namespace hj {
namespace {

using MouseTest = InteractionTest;

// Feeds positions and buttons to the simulated mouse driver and checks what the mouse services
// make of them. MouseStatus copies the driver state into g.mouse as text cells, MouseSquare turns
// those cells into a board square, and MouseRelease keeps polling until the button is up.
// SetUpGame runs MouseInit, so a test without a mouse has to set NoMouse before calling it.
TEST_F(MouseTest, StatusConvertsDriverUnitsToCells) {
    SetUpGame(4, 4);
    ASSERT_TRUE(g.mouse.MousePresent);
    struct Case {
        int x, y, col, row;
    } cases[] = {{0, 0, 1, 1}, {7, 7, 1, 1}, {8, 8, 2, 2}, {639, 199, 80, 25}, {320, 100, 41, 13}};
    // A cell is 8 units wide and high and counting starts at 1: x = 320 gives 320 / 8 + 1 = 41,
    // and y = 199 gives 24 + 1 = 25.
    for (const Case& c : cases) {
        sim.machine.mouse.Feed(c.x, c.y, 0);
        MouseStatus(g);
        EXPECT_EQ(g.mouse.MouseCol, c.col) << c.x;
        EXPECT_EQ(g.mouse.MouseRow, c.row) << c.y;
        EXPECT_EQ(g.mouse.MouseButton, 0);
    }
}

TEST_F(MouseTest, ShowAndHideOnePointer) {
    SetUpGame(4, 4);
    for (int i = 0; i < 5; ++i) MouseShow(g.m.mouse, g.mouse);
    EXPECT_TRUE(sim.machine.mouse.PointerShown());
    MouseHide(g.m.mouse, g.mouse);
    EXPECT_FALSE(sim.machine.mouse.PointerShown()) << "one hide after many shows";
    EXPECT_FALSE(g.mouse.MouseVisible);
    // The pointer: character 4 in bright white on the cell's background.
    EXPECT_EQ(sim.machine.mouse.ApplyCursor(0x9F41), 0x1F04);
}

TEST_F(MouseTest, WithoutAMouseNothingButVisibleChanges) {
    g.match.NoMouse = true;
    SetUpGame(4, 4);
    EXPECT_FALSE(g.mouse.MousePresent);
    EXPECT_FALSE(sim.machine.mouse.Installed());
    MouseShow(g.m.mouse, g.mouse);
    EXPECT_TRUE(g.mouse.MouseVisible);
    EXPECT_FALSE(sim.machine.mouse.PointerShown());
    sim.machine.mouse.Feed(100, 100, 1);
    MouseStatus(g);
    EXPECT_EQ(g.mouse.MouseButton, 0);
    MouseHide(g.m.mouse, g.mouse);
    EXPECT_FALSE(g.mouse.MouseVisible);
}

TEST_F(MouseTest, ReleaseWaitsForTheButtonsServicingEvents) {
    SetUpGame(4, 4);
    int timerRuns = 0;
    sim.machine.BindTrap(Trap::Timer, [&] { ++timerRuns; });
    sim.machine.SetTrap(Trap::Timer, TrapMode::On);
    sim.backend.ClickAt(0.1, 10, 40, 2.5);
    // MouseRelease has to start with the button down, so the loop lets time pass until the press
    // is seen.
    while (g.mouse.MouseButton == 0) {
        sim.machine.Idle();
        MouseStatus(g);
    }
    MouseRelease(g);
    // The press at 0.1 s is held for 2.5 s, so it ends at 2.6 s.
    EXPECT_GE(sim.machine.Now(), 2.6);
    EXPECT_GE(timerRuns, 2);
    EXPECT_EQ(g.mouse.MouseButton, 0);
    EXPECT_EQ(g.mouse.MouseRow, 10);
    EXPECT_EQ(g.mouse.MouseCol, 40);
}

TEST_F(MouseTest, TraceShowsTheReadingsOnRow23) {
    SetUpGame(4, 4);
    Screen().Locate(5, 6);
    Screen().Color(3, 1);
    g.match.TraceLevel = 1;
    // These units stand for column 40 and row 10; the trace prints button, column, row.
    sim.machine.mouse.Feed(8 * 39, 8 * 9, 1);
    MouseStatus(g);
    EXPECT_EQ(Text(23, 1, 10), " 1  40  10");
    EXPECT_EQ(Fg(23, 1), 15);
    EXPECT_EQ(Bg(23, 1), 0);
    EXPECT_EQ(Screen().CursorRow(), 5) << "the cursor and colour are kept";
    EXPECT_EQ(Screen().CursorCol(), 6);
    EXPECT_EQ(Screen().Fg(), 3);

    g.match.TraceLevel = 0;
    Screen().Locate(23, 1);
    Screen().Print("          ");
    MouseStatus(g);
    EXPECT_EQ(Text(23, 1, 10), "          ");
}

TEST_F(MouseTest, MouseSquareFindsTheBoardSquare) {
    SetUpGame(5, 6);
    struct Case {
        int row, col, d, c;
    } cases[] = {
        {6, 29, 1, 1}, {8, 33, 1, 1}, {9, 34, 2, 2},  {20, 58, 5, 6},
        {5, 29, 0, 0}, {6, 28, 0, 0}, {21, 30, 0, 0}, {10, 59, 0, 0},
    };
    // Squares are 3 rows by 5 columns with the first cell at row 6, column 29. Row 20 gives (20 -
    // 6) / 3 + 1 = 5 and column 58 gives (58 - 29) / 5 + 1 = 6.
    for (const Case& k : cases) {
        g.mouse.MouseRow = static_cast<int16_t>(k.row);
        g.mouse.MouseCol = static_cast<int16_t>(k.col);
        // Starting from -1 proves that a point off the board is reported as 0,0 and not just left
        // untouched.
        int d = -1, c = -1;
        MouseSquare(g, d, c);
        EXPECT_EQ(d, k.d) << k.row << "," << k.col;
        EXPECT_EQ(c, k.c) << k.row << "," << k.col;
    }
}

}  // namespace
}  // namespace hj
