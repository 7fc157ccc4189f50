#include "platform/terminal/terminal_keys.h"

#include <gtest/gtest.h>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include "platform/keys.h"

namespace hj {
namespace {

TEST(TerminalKeysTest, ExtendedKeys) {
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(KeyFromTerminalCode(KEY_F(n)), KeyF(n));
    EXPECT_EQ(KeyFromTerminalCode(KEY_UP), KeyUp);
    EXPECT_EQ(KeyFromTerminalCode(KEY_DOWN), KeyDown);
    EXPECT_EQ(KeyFromTerminalCode(KEY_LEFT), KeyLeft);
    EXPECT_EQ(KeyFromTerminalCode(KEY_RIGHT), KeyRight);
    EXPECT_EQ(KeyFromTerminalCode(KEY_BACKSPACE), KeyBackspace);
    EXPECT_EQ(KeyFromTerminalCode(KEY_ENTER), KeyEnter);
    EXPECT_EQ(KeyFromTerminalCode(KEY_MOUSE), kNoKey);
}

TEST(TerminalKeysTest, Characters) {
    struct Case {
        unsigned int character;
        int key;
    };
    for (const Case c : {Case{'a', 'a'},
                         {'Y', 'Y'},
                         {4, KeyCtrlD},
                         {27, KeyEsc},
                         {13, KeyEnter},
                         {'\n', KeyEnter},
                         {127, KeyBackspace},
                         {0xE9, 130},
                         {0x2588, 219},
                         {0x20AC, kNoKey}}) {
        EXPECT_EQ(KeyFromCharacter(c.character), c.key) << c.character;
    }
}

}  // namespace
}  // namespace hj
