#include "platform/web/web_keys.h"

#include <array>
#include <utility>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace hj {

namespace {

// Named keys, with the older names some browsers still report.
constexpr std::array<std::pair<std::string_view, int>, 38> kNamedKeys{{
    {"F1", KeyF(1)},       {"F2", KeyF(2)},
    {"F3", KeyF(3)},       {"F4", KeyF(4)},
    {"F5", KeyF(5)},       {"F6", KeyF(6)},
    {"F7", KeyF(7)},       {"F8", KeyF(8)},
    {"F9", KeyF(9)},       {"F10", KeyF(10)},
    {"Escape", KeyEsc},    {"Esc", KeyEsc},
    {"Enter", KeyEnter},   {"Backspace", KeyBackspace},
    {"Tab", KeyTab},       {"ArrowUp", KeyUp},
    {"Up", KeyUp},         {"ArrowDown", KeyDown},
    {"Down", KeyDown},     {"ArrowLeft", KeyLeft},
    {"Left", KeyLeft},     {"ArrowRight", KeyRight},
    {"Right", KeyRight},   {"Home", KeyHome},
    {"End", KeyEnd},       {"PageUp", KeyPgUp},
    {"PageDown", KeyPgDn}, {"Insert", KeyIns},
    {"Delete", KeyDel},    {"Del", KeyDel},
    {"F11", KeyF11},       {"F12", KeyF12},
    {"Spacebar", ' '},     {"Clear", kNoKey},
    {"Shift", kNoKey},     {"Control", kNoKey},
    {"Alt", kNoKey},       {"Meta", kNoKey},
}};

}  // namespace

int KeyFromBrowserKey(std::string_view key, int modifiers) {
    if (key == "Tab" && (modifiers & kBrowserShift)) return KeyShiftTab;
    for (const auto& [name, code] : kNamedKeys) {
        if (key == name) return code;
    }
    const int typed = Cp437KeyOfUtf8(key);
    // Only one character: a longer name is a key the game does not know.
    if (typed == kNoKey || (key.size() > 1 && static_cast<unsigned char>(key[0]) < 0x80)) {
        return kNoKey;
    }
    if (modifiers & (kBrowserAlt | kBrowserMeta)) return kNoKey;
    // Ctrl with a letter types its control code.
    if (modifiers & kBrowserCtrl) {
        const int upper = UpperCase(typed);
        return upper >= 'A' && upper <= 'Z' ? upper - 'A' + 1 : kNoKey;
    }
    return typed;
}

}  // namespace hj
