// The page's keys as a browser names them, turned into the machine's keys.
#include "platform/web/web_keys.h"

#include <gtest/gtest.h>

#include "platform/keys.h"

namespace hj {
namespace {

TEST(WebKeys, BrowserKeyNamesAndModifiers) {
    struct Case {
        const char* key;
        int modifiers;
        int expected;
    };
    const Case cases[] = {
        {"F1", 0, KeyF(1)},
        {"F5", 0, KeyF(5)},
        {"F10", 0, KeyF(10)},
        {"F11", 0, KeyF11},
        {"F13", 0, kNoKey},
        {"F0", 0, kNoKey},
        {"Escape", 0, KeyEsc},
        {"Esc", 0, KeyEsc},
        {"Enter", 0, KeyEnter},
        {"Backspace", 0, KeyBackspace},
        {"Tab", 0, KeyTab},
        {"Tab", kBrowserShift, KeyShiftTab},
        {"ArrowUp", 0, KeyUp},
        {"Down", 0, KeyDown},
        {"PageDown", 0, KeyPgDn},
        {"Delete", 0, KeyDel},
        {"Shift", kBrowserShift, kNoKey},
        {"Dead", 0, kNoKey},
        {"Unidentified", 0, kNoKey},
        {" ", 0, ' '},
        {"Spacebar", 0, ' '},
        {"4", 0, '4'},
        {"y", 0, 'y'},
        {"Y", kBrowserShift, 'Y'},
        {"!", kBrowserShift, '!'},
        // Ctrl with a letter is its control code (Ctrl+D at the QUIT prompt).
        {"d", kBrowserCtrl, KeyCtrlD},
        {"D", kBrowserCtrl | kBrowserShift, KeyCtrlD},
        {"4", kBrowserCtrl, kNoKey},
        // Alt and Meta with a character are shortcuts, not typing.
        {"q", kBrowserAlt, kNoKey},
        {"r", kBrowserMeta, kNoKey},
        // Characters of the PC's set arrive as its bytes; others are dropped.
        {"\xC3\xA9", 0, 0x82},        // e acute
        {"\xE2\x82\xAC", 0, kNoKey},  // the euro sign
        {"", 0, kNoKey},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyFromBrowserKey(c.key, c.modifiers), c.expected)
            << '"' << c.key << "\" modifiers " << c.modifiers;
    }
}

}  // namespace
}  // namespace hj
