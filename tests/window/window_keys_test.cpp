// Keys pressed and text typed in the window, as the machine's keys.
#include "platform/window/window_keys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/keys.h"

namespace hj {
namespace {

TEST(WindowKeysTest, KeysThatTypeNoText) {
    struct Case {
        SDL_Keycode key;
        Uint16 mod;
        int machineKey;
    };
    const Case cases[] = {
        {SDLK_ESCAPE, KMOD_NONE, KeyEsc},
        {SDLK_RETURN, KMOD_NONE, KeyEnter},
        {SDLK_KP_ENTER, KMOD_NONE, KeyEnter},
        {SDLK_BACKSPACE, KMOD_NONE, KeyBackspace},
        {SDLK_F1, KMOD_NONE, KeyF(1)},
        {SDLK_F5, KMOD_SHIFT, KeyF(5)},
        {SDLK_F10, KMOD_NONE, KeyF(10)},
        {SDLK_F11, KMOD_NONE, kNoKey},
        {SDLK_UP, KMOD_NONE, KeyUp},
        {SDLK_DOWN, KMOD_NONE, KeyDown},
        {SDLK_LEFT, KMOD_NONE, KeyLeft},
        {SDLK_RIGHT, KMOD_NONE, KeyRight},
        {SDLK_PAGEDOWN, KMOD_NONE, KeyPgDn},
        {SDLK_d, KMOD_LCTRL, KeyCtrlD},  // the trace switch at the QUIT prompt
        {SDLK_a, KMOD_RCTRL, 1},
        // Letters and digits come as text, not as key presses.
        {SDLK_d, KMOD_NONE, kNoKey},
        {SDLK_4, KMOD_NONE, kNoKey},
        {SDLK_d, KMOD_LCTRL | KMOD_LALT, kNoKey},
        // The keypad with NumLock off is the cursor and editing keys; with
        // NumLock on it types digits, which come as text.
        {SDLK_KP_8, KMOD_NONE, KeyUp},
        {SDLK_KP_2, KMOD_NONE, KeyDown},
        {SDLK_KP_4, KMOD_NONE, KeyLeft},
        {SDLK_KP_6, KMOD_NONE, KeyRight},
        {SDLK_KP_7, KMOD_NONE, KeyHome},
        {SDLK_KP_1, KMOD_NONE, KeyEnd},
        {SDLK_KP_9, KMOD_NONE, KeyPgUp},
        {SDLK_KP_3, KMOD_NONE, KeyPgDn},
        {SDLK_KP_0, KMOD_NONE, KeyIns},
        {SDLK_KP_PERIOD, KMOD_NONE, KeyDel},
        {SDLK_KP_5, KMOD_NONE, kNoKey},
        {SDLK_KP_8, KMOD_NUM, kNoKey},
        {SDLK_KP_PERIOD, KMOD_NUM, kNoKey},
        {SDLK_KP_ENTER, KMOD_NUM, KeyEnter},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyFromSdlKey(c.key, c.mod), c.machineKey) << SDL_GetKeyName(c.key);
    }
}

TEST(WindowKeysTest, AltEnterSwitchesTheFullScreenAndEnterAloneDoesNot) {
    EXPECT_TRUE(IsFullScreenToggle(SDLK_RETURN, KMOD_LALT));
    EXPECT_TRUE(IsFullScreenToggle(SDLK_KP_ENTER, KMOD_RALT));
    EXPECT_FALSE(IsFullScreenToggle(SDLK_RETURN, KMOD_NONE));
    EXPECT_FALSE(IsFullScreenToggle(SDLK_SPACE, KMOD_LALT));
}

TEST(WindowKeysTest, TypedTextBecomesCodePageBytes) {
    struct Case {
        const char* text;
        int key;
    };
    const Case cases[] = {
        {"y", 'y'},
        {"Q", 'Q'},
        {"!", '!'},
        {"4", '4'},
        {" ", ' '},
        {"\xC3\xA9", 130},      // e acute
        {"\xE2\x96\x91", 176},  // light shade
        {"\xE2\x82\xAC", 0},    // the euro sign is not in the code page
        {"\x7F", 0},
        {"", 0},
        {"\xA9", 0},  // a stray continuation byte
    };
    for (const Case& c : cases) EXPECT_EQ(KeyFromText(c.text), c.key) << c.text;
}

}  // namespace
}  // namespace hj
