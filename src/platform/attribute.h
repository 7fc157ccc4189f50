#pragma once
// A PC attribute byte, bit by bit, and how the monochrome display shows one:
// the one reading of an attribute that every back end draws by.
#include <cstdint>

namespace hj {

// Bit 7 blink, bits 4-6 background, bits 0-3 foreground (bit 3 its intensity).
constexpr std::uint8_t kBlinkBit = 0x80;
struct Attribute {
    int fg = 7;  // 0..15
    int bg = 0;  // 0..7
    bool blink = false;
};
constexpr Attribute DecodeAttribute(std::uint8_t attr) {
    return Attribute{attr & 15, (attr >> 4) & 7, (attr & kBlinkBit) != 0};
}

// The monochrome display knows lit, bright, underlined and reverse cells:
// foreground 0 on a background is dark on lit, foreground 0 on black shows
// nothing, foreground 1 is underlined, and the intensity bit brightens a lit
// cell. Blinking is as in colour.
struct MonochromeLook {
    bool hidden = false;     // nothing shown, not even the glyph
    bool reverse = false;    // dark on lit, never bright
    bool bright = false;     // lit brighter
    bool underline = false;  // the cell's last row lit
};
constexpr MonochromeLook MonochromeLookOf(std::uint8_t attr) {
    const Attribute a = DecodeAttribute(attr);
    MonochromeLook look;
    if ((a.fg & 7) == 0) {
        look.hidden = a.bg == 0;
        look.reverse = a.bg != 0;
        return look;
    }
    look.bright = (a.fg & 8) != 0;
    look.underline = (a.fg & 7) == 1;
    return look;
}

}  // namespace hj
