#include "platform/terminal/terminal_keys.h"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace hj {

int KeyFromTerminalCode(int code) {
    if (code >= KEY_F(1) && code <= KEY_F(10)) return KeyF(code - KEY_F(1) + 1);
    switch (code) {
        case KEY_F(11):
            return kExtended + 133;  // scan codes of F11 and F12
        case KEY_F(12):
            return kExtended + 134;
        case KEY_UP:
            return KeyUp;
        case KEY_DOWN:
            return KeyDown;
        case KEY_LEFT:
            return KeyLeft;
        case KEY_RIGHT:
            return KeyRight;
        case KEY_HOME:
            return KeyHome;
        case KEY_END:
            return KeyEnd;
        case KEY_PPAGE:
            return KeyPgUp;
        case KEY_NPAGE:
            return KeyPgDn;
        case KEY_IC:
            return KeyIns;
        case KEY_DC:
            return KeyDel;
        case KEY_BACKSPACE:
            return KeyBackspace;
        case KEY_ENTER:
            return KeyEnter;
        case KEY_BTAB:
            return kExtended + 15;  // Shift+Tab
        default:
            return kNoKey;
    }
}

int KeyFromCharacter(unsigned int character) {
    if (character == '\n') return KeyEnter;     // a terminal that sends LF for Enter
    if (character == 127) return KeyBackspace;  // most terminals send DEL for it
    if (character < 128) return static_cast<int>(character);
    const int code = UnicodeToCp437(static_cast<char32_t>(character));
    return code > 0 ? code : kNoKey;
}

}  // namespace hj
