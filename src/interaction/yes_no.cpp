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
        MouseShow(g);
        MouseStatus(g);
        if (g.mouse.MouseButton != 0) {
            MouseRelease(g);
            MouseYesNo(g, answer, row, col);
        }
        if (answer != 'Y' && answer != 'N' && key == kNoKey) g.m.Idle();
    }
    MouseHide(g);
    s.Locate(row, col);
    SideColor(g, g.match.SideToMove, SideColourMode::Bright);
    if (answer == 'Y') {
        s.Print(col < 79 ? "YES" : "Y");
    } else {
        s.Print(col < 80 ? "NO" : "N");
    }
    return answer;
}

void MouseYesNo(Game& g, char& answer, int row, int col) {
    if (g.mouse.MouseRow != row) return;
    if (g.mouse.MouseCol == col - 6) answer = 'Y';
    if (g.mouse.MouseCol == col - 4) answer = 'N';
}

void MouseDigit(Game& g, char& key, int row, int lastCol, int low, int high) {
    if (g.mouse.MouseRow != row || g.mouse.MouseCol < 1 || g.mouse.MouseCol > lastCol) return;
    MouseHide(g);
    const std::string shown(1, static_cast<char>(g.m.screen.ReadCell(row, g.mouse.MouseCol).ch));
    if (shown >= std::to_string(low) && shown <= std::to_string(high)) key = shown[0];
}

}  // namespace hj
