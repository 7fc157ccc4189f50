/*
 * Waits for an answer given by key or by click. AskYesNo polls both in one loop and echoes the
 * answer where the cursor stood on entry, so callers print the prompt first. The click helpers
 * change the caller's answer only when the click hits a valid cell.
 */
#include "interaction/yes_no.h"

#include <string>

#include "game/game.h"
#include "interaction/board_geometry.h"
#include "interaction/mouse.h"
#include "platform/keys.h"

namespace hj {

char AskYesNo(Game& g, int /*mode*/) {
    TextScreen& s = g.m.screen;
    const int row = s.CursorRow();
    const int col = s.CursorCol();
    g.m.FlushKeys();
    char answer = 0;
    while (answer != 'Y' && answer != 'N') {
        const int key = g.m.InKey();
        answer = UpperCaseChar(key);
        MouseShow(g.m.mouse, g.mouse);
        MouseStatus(g);
        if (g.mouse.MouseButton != 0) {
            MouseRelease(g);
            MouseYesNo(g.mouse, answer, row, col);
        }
        // Idles only when no key was waiting, so wrong keys are used up without delay.
        if (answer != 'Y' && answer != 'N' && key == kNoKey) g.m.Idle();
    }
    MouseHide(g.m.mouse, g.mouse);
    s.Locate(row, col);
    SideColor(g, g.match.SideToMove, SideColourMode::Bright);
    if (answer == 'Y') {
        s.Print(col < 79 ? "YES" : "Y");
    } else {
        s.Print(col < 80 ? "NO" : "N");
    }
    return answer;
}

void MouseYesNo(const MouseState& mouse, char& answer, int row, int col) {
    if (mouse.MouseRow != row) return;
    // With col 20 the "(" stands at 13, Y at 14 and N at 16.
    if (mouse.MouseCol == col - 6) answer = 'Y';
    if (mouse.MouseCol == col - 4) answer = 'N';
}

void MouseDigit(Machine& m, MouseState& mouse, char& key, int row, int lastCol, int low, int high) {
    if (mouse.MouseRow != row || mouse.MouseCol < 1 || mouse.MouseCol > lastCol) return;
    MouseHide(m.mouse, mouse);
    const std::string shown(1, static_cast<char>(m.screen.ReadCell(row, mouse.MouseCol).ch));
    // Compared as text, so both bounds must be single digits.
    if (shown >= std::to_string(low) && shown <= std::to_string(high)) key = shown[0];
}

}  // namespace hj
