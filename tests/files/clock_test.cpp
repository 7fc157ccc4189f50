// The game clock: its time format, the fields of rows 23 and 25, the timer event.
#include <gtest/gtest.h>

#include "files_fixture.h"
#include "match/game_clock.h"
#include "platform/sim/screen_text.h"

namespace hj {
namespace {

TEST(FormatHms, HoursMinutesAndSeconds) {
    // Fractions are cut, not rounded: 59.9 stays at 59 seconds. In the last case 360125 seconds
    // are 6002 whole minutes and 5 seconds.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "00:00:00"},
        {125, "00:02:05"},
        {59.9, "00:00:59"},
        {3599, "00:59:59"},
        {3600, "01:00:00"},
        {86399, "23:59:59"},
        {99 * 3600 + 3599, "99:59:59"},
        // From 100 hours on the hours show 00 and the minutes take them all.
        {100 * 3600, "00:6000:00"},
        {100 * 3600 + 125, "00:6002:05"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatHms(c.seconds), c.text) << c.seconds;
}

class GameClockTest : public FilesTest {
  protected:
    std::string Row(int row, int col, int length) { return RowText(g.m.screen, row, col, length); }
    // Waits on the machine until `seconds` of virtual time have passed.
    void RunFor(double seconds) {
        // The time is the machine's own, so the loop relies on Idle to move it on.
        const double end = g.m.Now() + seconds;
        while (g.m.Now() < end) g.m.Idle();
    }
};

TEST_F(GameClockTest, ClocksBetweenGamesShowTheSideTimesAndABlankCurrentMove) {
    // Filling the field first proves that ShowClocks erases it, and not merely that nothing was
    // drawn there.
    g.m.screen.Locate(23, 1);
    g.m.screen.Print(std::string(34, 'x'));
    // The sides index this array, WHITE at 1 and BLACK at 2. The seven digits of 1234567 fill the
    // number's whole width, while 61 is padded on the left.
    g.clock.SideTime = {0, 61, 1234567};
    g.match.GameInProgress = false;
    ShowClocks(g);
    EXPECT_EQ(Row(23, 1, 34), std::string(34, ' '));
    EXPECT_EQ(Row(23, 35, 36), "WHITE:     61 SEC  BLACK:1234567 SEC");
    EXPECT_EQ(CellFg(g.m.screen, 23, 35), g.colours.WhiteColor);
    EXPECT_EQ(CellFg(g.m.screen, 23, 55), g.colours.BlackColor);
    EXPECT_EQ(CellBg(g.m.screen, 23, 1), g.colours.Background);
    EXPECT_EQ(g.m.screen.Fg(), g.colours.TextColor);
    EXPECT_EQ(g.m.screen.Bg(), g.colours.Background);
}

TEST_F(GameClockTest, CurrentMoveIsInTheColourOfTheSideToMove) {
    // Two different colours, so that a field drawn for the wrong side cannot pass.
    g.colours.WhiteColor = 6;
    g.colours.BlackColor = 4;
    g.match.GameInProgress = true;
    g.clock.MoveTime = {0, 12, 3};
    for (int side : {WHITE, BLACK}) {
        g.match.SideToMove = static_cast<int16_t>(side);
        ShowClocks(g);
        EXPECT_EQ(Row(23, 1, 24),
                  side == WHITE ? "CURRENT MOVE:     12 SEC" : "CURRENT MOVE:      3 SEC");
        EXPECT_EQ(CellFg(g.m.screen, 23, 1), side == WHITE ? 6 : 4);
        // Column 24 is the last letter of SEC: checking both ends shows that the whole field takes
        // the side's colour.
        EXPECT_EQ(CellFg(g.m.screen, 23, 24), side == WHITE ? 6 : 4);
    }
}

TEST_F(GameClockTest, GameTimeAndTheTraceMemoryFigure) {
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds.
    g.clock.TotalTime = 3725;
    g.m.screen.Locate(3, 72);
    g.m.screen.Print("yyyyyyy");
    ShowGameTime(g);
    EXPECT_EQ(Row(25, 63, 8), "01:02:05");
    EXPECT_EQ(CellFg(g.m.screen, 25, 63), g.colours.ColMagenta);
    EXPECT_EQ(Row(3, 72, 7), "yyyyyyy");  // no trace: row 3 is not touched
    g.match.TraceLevel = 1;
    ShowGameTime(g);
    EXPECT_EQ(Row(3, 72, 7), "   1024");  // the simulated machine's resident kilobytes
}

// A program of some ten million resident bytes: its figure fits the field.
TEST(TraceMemoryFigure, KilobytesFitTheField) {
    // Bytes are divided by 1024 and the rest dropped: 11000000 gives 10742 and 1023 gives 0. The
    // last case fills all seven columns.
    const struct {
        std::size_t bytes;
        const char* shown;
    } cases[] = {{11000000, "  10742"}, {1023, "      0"}, {9999999ull * 1024, "9999999"}};
    for (const auto& c : cases) {
        // The resident size is fixed when the simulated machine is built, so each case needs its
        // own.
        SimOptions options;
        options.residentBytes = c.bytes;
        SimMachine sim{"", options};
        Game g{sim.machine};
        g.match.TraceLevel = 1;
        ShowGameTime(g);
        // Reads two cells past the seven of the figure; they must be blank, so the number does not
        // run over its field.
        EXPECT_EQ(RowText(g.m.screen, 3, 72, 9), std::string(c.shown) + "  ") << c.bytes;
    }
}

TEST_F(GameClockTest, TimerEventCountsSecondsForTheSideToMoveAndRestoresTheScreenState) {
    g.match.GameInProgress = true;
    g.match.SideToMove = BLACK;
    g.clock.TotalTime = 100;
    g.m.screen.Locate(7, 33);
    // A cursor position and colours that the clocks do not use, so that the checks below notice if
    // the handler fails to put them back.
    g.m.screen.Color(14, 2);
    g.m.BindTrap(Trap::Timer, [this] { TimerEvent(g); });
    g.m.SetTrap(Trap::Timer, TrapMode::On);
    // Stopping half a second after the third tick keeps the count at three without depending on
    // what happens exactly on a second.
    RunFor(3.5);
    EXPECT_EQ(g.clock.TotalTime, 103);
    EXPECT_EQ(g.clock.SideTime[BLACK], 3);
    EXPECT_EQ(g.clock.MoveTime[BLACK], 3);
    EXPECT_EQ(g.clock.SideTime[WHITE], 0);
    // 100 seconds at the start and three ticks make 103, or 1 minute 43.
    EXPECT_EQ(Row(25, 63, 8), "00:01:43");
    EXPECT_EQ(Row(23, 35, 17), "WHITE:      0 SEC");
    EXPECT_EQ(Row(23, 1, 24), "CURRENT MOVE:      3 SEC");
    // The simulated clock starts at noon.
    EXPECT_EQ(Row(25, 72, 8), "12:00:03");
    EXPECT_EQ(CellFg(g.m.screen, 25, 72), g.colours.ColCyan);
    // The timer can interrupt other printing, which must then carry on at its own place and in its
    // own colours.
    EXPECT_EQ(g.m.screen.CursorRow(), 7);
    EXPECT_EQ(g.m.screen.CursorCol(), 33);
    EXPECT_EQ(g.m.screen.Fg(), 14);
    EXPECT_EQ(g.m.screen.Bg(), 2);

    // Between games the time of day runs on and the clocks stand still.
    g.match.GameInProgress = false;
    // From 3.5 to 5.5 seconds two more ticks pass, the fourth and the fifth: the time of day
    // reaches 12:00:05 while the game time stays at 103.
    RunFor(2);
    EXPECT_EQ(g.clock.TotalTime, 103);
    EXPECT_EQ(Row(25, 72, 8), "12:00:05");
    EXPECT_EQ(Row(23, 1, 34), std::string(34, ' '));
}

TEST_F(GameClockTest, AGameOfAHundredHoursShowsZeroHours) {
    g.match.GameInProgress = true;
    // One second short of 100 hours, so the single tick below crosses the limit: 360000 seconds
    // show as 6000 minutes. The second is therefore counted before the time is drawn.
    g.clock.TotalTime = 100 * 3600 - 1;
    ShowTimeAndTick(g);
    // Ten columns are read, as four digits of minutes make the text two longer than the usual
    // eight.
    EXPECT_EQ(Row(25, 63, 10), "00:6000:00");
}

}  // namespace
}  // namespace hj
