/*
 * Turns SDL key presses and typed text into the machine's key codes by two separate routes.
 * KeyFromSdlKey covers keys that type no text and answers kNoKey for the rest, whose characters
 * KeyFromText takes from SDL's text input. Nothing is kept between calls: the modifier state comes
 * in with each key.
 */
#include "platform/window/window_keys.h"

#include <SDL.h>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace hj {

namespace {

// The keypad with NumLock off, as on the PC: the cursor keys and the editing
// keys. With NumLock on its keys type their digits and point, as text.
int KeypadKey(std::int32_t sdlKey) {
    switch (sdlKey) {
        case SDLK_KP_8:
            return KeyUp;
        case SDLK_KP_2:
            return KeyDown;
        case SDLK_KP_4:
            return KeyLeft;
        case SDLK_KP_6:
            return KeyRight;
        case SDLK_KP_7:
            return KeyHome;
        case SDLK_KP_1:
            return KeyEnd;
        case SDLK_KP_9:
            return KeyPgUp;
        case SDLK_KP_3:
            return KeyPgDn;
        case SDLK_KP_0:
            return KeyIns;
        case SDLK_KP_PERIOD:
            return KeyDel;
        default:
            return kNoKey;
    }
}

}  // namespace

int KeyFromSdlKey(std::int32_t sdlKey, std::uint16_t sdlMod) {
    // SDL numbers F1 to F10 in sequence, so F3 gives KeyF(1 + 2); F11 and F12 fall through to
    // kNoKey.
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F10) return KeyF(1 + sdlKey - SDLK_F1);
    if (!(sdlMod & KMOD_NUM)) {
        // Relies on kNoKey being 0: a key off the keypad goes on to the switch below.
        if (const int key = KeypadKey(sdlKey)) return key;
    }
    switch (sdlKey) {
        case SDLK_ESCAPE:
            return KeyEsc;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyEnter;
        case SDLK_BACKSPACE:
            return KeyBackspace;
        case SDLK_TAB:
            return KeyTab;
        case SDLK_UP:
            return KeyUp;
        case SDLK_DOWN:
            return KeyDown;
        case SDLK_LEFT:
            return KeyLeft;
        case SDLK_RIGHT:
            return KeyRight;
        case SDLK_HOME:
            return KeyHome;
        case SDLK_END:
            return KeyEnd;
        case SDLK_PAGEUP:
            return KeyPgUp;
        case SDLK_PAGEDOWN:
            return KeyPgDn;
        case SDLK_INSERT:
            return KeyIns;
        case SDLK_DELETE:
            return KeyDel;
        default:
            break;
    }
    // Ctrl with a letter types its control code, which comes as no text.
    if ((sdlMod & KMOD_CTRL) && !(sdlMod & KMOD_ALT) && sdlKey >= SDLK_a && sdlKey <= SDLK_z) {
        // Ctrl+A gives 1, Ctrl+C 3 and Ctrl+Z 26. With Alt held too, the letter gives kNoKey.
        return 1 + sdlKey - SDLK_a;
    }
    return kNoKey;
}

// KeyFromSdlKey ignores Alt and returns KeyEnter for this combination as well, so a caller has to
// test for the toggle first.
bool IsFullScreenToggle(std::int32_t sdlKey, std::uint16_t sdlMod) {
    return (sdlKey == SDLK_RETURN || sdlKey == SDLK_KP_ENTER) && (sdlMod & KMOD_ALT);
}

int KeyFromText(const char* utf8) {
    return utf8 ? Cp437KeyOfUtf8(utf8) : kNoKey;
}

}  // namespace hj
