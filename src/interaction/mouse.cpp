#include "interaction/mouse.h"

#include "game/game.h"
#include "interaction/number_format.h"

namespace hj {

namespace {

// The pointer: (cell AND 7000h) XOR 0F04h, character 4 in bright white on the
// cell's own background, without blink.
constexpr std::uint16_t kScreenMask = 0x7000;
constexpr std::uint16_t kCursorMask = 0x0F04;
constexpr int kSoftwareCursor = 0;

// The readings of the last status call on row 23, for the trace display.
void ShowTrace(Game& g) {
    const ScreenState saved = g.m.screen.SaveState();
    g.m.screen.Locate(23, 1);
    g.m.screen.Color(15, 0);
    g.m.screen.Print(FormatPlain(g.mouse.MouseButton) + FormatPlain(g.mouse.MouseCol) +
                     FormatPlain(g.mouse.MouseRow));
    g.m.screen.RestoreState(saved);
}

}  // namespace

void MouseInit(Game& g) {
    g.mouse.MousePresent = false;
    g.mouse.MouseVisible = false;
    if (g.match.NoMouse) return;
    g.mouse.MousePresent = g.m.mouse.Reset() != 0;
    if (g.mouse.MousePresent) MouseCursor(g);
}

void MouseCursor(Game& g) {
    if (!g.mouse.MousePresent) return;
    g.m.mouse.SetTextCursor(kSoftwareCursor, kScreenMask, kCursorMask);
}

void MouseShow(Game& g) {
    if (g.mouse.MousePresent) g.m.mouse.Show();
    g.mouse.MouseVisible = true;
}

void MouseHide(Game& g) {
    if (g.mouse.MousePresent) g.m.mouse.Hide();
    g.mouse.MouseVisible = false;
}

void MouseStatus(Game& g) {
    if (!g.mouse.MousePresent) return;
    // Like every statement, the driver call comes after an event check, so
    // input that arrived while the program idled is seen here first.
    g.m.DoEvents();
    int buttons = 0, x = 0, y = 0;
    g.m.mouse.Status(buttons, x, y);
    g.mouse.MouseButton = static_cast<int16_t>(buttons);
    g.mouse.MouseCol = static_cast<int16_t>(x / MouseDriver::kUnitsPerCell + 1);
    g.mouse.MouseRow = static_cast<int16_t>(y / MouseDriver::kUnitsPerCell + 1);
    if (g.match.TraceLevel != 0) ShowTrace(g);
}

void MouseRelease(Game& g) {
    while (g.mouse.MouseButton != 0) {
        g.m.Idle();
        MouseStatus(g);
    }
}

}  // namespace hj
