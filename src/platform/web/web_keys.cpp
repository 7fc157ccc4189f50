#include "platform/web/web_keys.h"

#include <array>
#include <utility>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace hj {

namespace {

// Named keys, with the older names some browsers still report.
constexpr std::array<std::pair<std::string_view, int>, 28> kNamedKeys{{
    {"Escape", KeyEsc},    {"Esc", KeyEsc},        {"Enter", KeyEnter}, {"Backspace", KeyBackspace},
    {"Tab", KeyTab},       {"ArrowUp", KeyUp},     {"Up", KeyUp},       {"ArrowDown", KeyDown},
    {"Down", KeyDown},     {"ArrowLeft", KeyLeft}, {"Left", KeyLeft},   {"ArrowRight", KeyRight},
    {"Right", KeyRight},   {"Home", KeyHome},      {"End", KeyEnd},     {"PageUp", KeyPgUp},
    {"PageDown", KeyPgDn}, {"Insert", KeyIns},     {"Delete", KeyDel},  {"Del", KeyDel},
    {"F11", KeyF11},       {"F12", KeyF12},        {"Spacebar", ' '},   {"Clear", kNoKey},
    {"Shift", kNoKey},     {"Control", kNoKey},    {"Alt", kNoKey},     {"Meta", kNoKey},
}};

}  // namespace

int KeyFromBrowserKey(std::string_view key, int modifiers) {
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
        const int n = key.size() == 2 ? key[1] - '0' : (key[1] - '0') * 10 + (key[2] - '0');
        if (n >= 1 && n <= 10 && (key.size() == 2 || key[1] == '1')) return KeyF(n);
    }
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
