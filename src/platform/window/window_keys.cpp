#include "platform/window/window_keys.h"

#include <SDL.h>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace hj {

int KeyFromSdlKey(std::int32_t sdlKey, std::uint16_t sdlMod) {
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F10) return KeyF(1 + sdlKey - SDLK_F1);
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
        return 1 + sdlKey - SDLK_a;
    }
    return kNoKey;
}

bool IsFullScreenToggle(std::int32_t sdlKey, std::uint16_t sdlMod) {
    return (sdlKey == SDLK_RETURN || sdlKey == SDLK_KP_ENTER) && (sdlMod & KMOD_ALT);
}

int KeyFromText(const char* utf8) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8);
    if (!bytes || !bytes[0]) return kNoKey;
    char32_t code = bytes[0];
    int extra = 0;
    if (code >= 0xF0) {
        code &= 0x07;
        extra = 3;
    } else if (code >= 0xE0) {
        code &= 0x0F;
        extra = 2;
    } else if (code >= 0xC0) {
        code &= 0x1F;
        extra = 1;
    } else if (code >= 0x80) {
        return kNoKey;
    }
    for (int i = 1; i <= extra; ++i) {
        if ((bytes[i] & 0xC0) != 0x80) return kNoKey;
        code = code << 6 | (bytes[i] & 0x3F);
    }
    if (code < 32 || code == 127) return kNoKey;
    const int byte = UnicodeToCp437(code);
    return byte > 0 ? byte : kNoKey;
}

}  // namespace hj
