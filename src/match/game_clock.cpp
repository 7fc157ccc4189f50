#include "match/game_clock.h"

#include <string>

#include "game/game.h"
#include "interaction/board_geometry.h"
#include "interaction/number_format.h"
#include "rules/counts.h"

namespace hj {

namespace {

// Row 23: the current-move field; row 25: game time and time of day; row 3:
// the trace memory figure (resident kilobytes).
constexpr int kClockRow = 23;
constexpr int kCurrentMoveCol = 1;
constexpr int kSideClocksCol = 35;
constexpr int kStatusRow = 25;
constexpr int kGameTimeCol = 63;
constexpr int kTimeOfDayCol = 72;
constexpr int kTraceRow = 3;
constexpr int kTraceCol = 72;
// The memory figure is in kilobytes: the program's resident bytes run to eight
// digits, more than the seven-column field holds.
constexpr std::size_t kBytesPerKilobyte = 1024;
constexpr int kCurrentMoveWidth = 34;  // the field with its surroundings, blanked between games

std::string SecondsField(double seconds) {
    return FormatField(seconds, 7) + " SEC";
}

}  // namespace

std::string FormatHms(double seconds) {
    return Machine::TimeText(seconds);
}

void TimerEvent(Game& g) {
    const ScreenState saved = g.m.screen.SaveState();
    ShowTimeAndTick(g);
    g.m.screen.RestoreState(saved);
}

void ShowTimeAndTick(Game& g) {
    TextScreen& s = g.m.screen;
    s.Locate(kStatusRow, kTimeOfDayCol);
    s.Color(g.colours.ColCyan, g.colours.Background);
    s.Print(g.m.TimeText());
    if (g.match.GameInProgress) {
        const int side = g.match.SideToMove;
        CountUp(g.clock.TotalTime);
        CountUp(g.clock.SideTime[side]);
        CountUp(g.clock.MoveTime[side]);
    }
    ShowGameTime(g);
    ShowClocks(g);
}

void ShowGameTime(Game& g) {
    TextScreen& s = g.m.screen;
    s.Locate(kStatusRow, kGameTimeCol);
    s.Color(g.colours.ColMagenta, g.colours.Background);
    s.Print(FormatHms(g.clock.TotalTime));
    if (g.match.TraceLevel > 0) {
        s.Locate(kTraceRow, kTraceCol);
        NormalColour(g);
        s.Print(FormatField(static_cast<double>(g.m.ResidentBytes() / kBytesPerKilobyte), 7));
    }
}

void ShowClocks(Game& g) {
    TextScreen& s = g.m.screen;
    const Colours& c = g.colours;
    s.Locate(kClockRow, kSideClocksCol);
    s.Color(c.WhiteColor, c.Background);
    s.Print("WHITE:" + SecondsField(g.clock.SideTime[WHITE]));
    s.Color(c.BlackColor, c.Background);
    s.Print("  BLACK:" + SecondsField(g.clock.SideTime[BLACK]));
    s.Locate(kClockRow, kCurrentMoveCol);
    NormalColour(g);
    if (!g.match.GameInProgress) {
        s.Print(std::string(kCurrentMoveWidth, ' '));
    } else {
        const int side = g.match.SideToMove;
        s.Color(c.OfSide(side), c.Background);
        s.Print("CURRENT MOVE:" + SecondsField(g.clock.MoveTime[side]));
    }
    NormalColour(g);
}

}  // namespace hj
