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
void ShowTrace(TextScreen& s, const MouseState& mouse) {
    const ScreenState saved = s.SaveState();
    s.Locate(23, 1);
    s.Color(15, 0);
    s.Print(FormatPlain(mouse.MouseButton) + FormatPlain(mouse.MouseCol) +
            FormatPlain(mouse.MouseRow));
    s.RestoreState(saved);
}

}  // namespace

void MouseInit(Game& g) {
    g.mouse.MousePresent = false;
    g.mouse.MouseVisible = false;
    if (g.match.NoMouse) return;
    g.mouse.MousePresent = g.m.mouse.Reset() != 0;
    if (g.mouse.MousePresent) MouseCursor(g.m.mouse, g.mouse);
}

void MouseCursor(MouseDriver& driver, const MouseState& mouse) {
    if (!mouse.MousePresent) return;
    driver.SetTextCursor(kSoftwareCursor, kScreenMask, kCursorMask);
}

void MouseShow(MouseDriver& driver, MouseState& mouse) {
    if (mouse.MousePresent) driver.Show();
    mouse.MouseVisible = true;
}

void MouseHide(MouseDriver& driver, MouseState& mouse) {
    if (mouse.MousePresent) driver.Hide();
    mouse.MouseVisible = false;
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
    if (g.match.TraceLevel != 0) ShowTrace(g.m.screen, g.mouse);
}

void MouseRelease(Game& g) {
    while (g.mouse.MouseButton != 0) {
        g.m.Idle();
        MouseStatus(g);
    }
}

}  // namespace hj
