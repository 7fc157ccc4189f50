/*
 * Converts between code page 437 bytes, Unicode code points and UTF-8. The two glyph tables are
 * read through Cp437ToUnicode alone, and the reverse lookup searches through that same function,
 * so both directions agree. Text for output goes from byte to glyph to UTF-8; a typed character
 * takes the opposite path, decoded first and then looked up. The functions keep no state between
 * calls.
 */
#include "platform/cp437.h"

#include <array>

namespace hj {
namespace {

// The glyphs of codes 0-31 and 127-255; 32-126 are ASCII.
constexpr std::array<char32_t, 32> kLowGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 0-7
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 8-15
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 16-23
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 24-31
};

// Indexed by code - 127, so the 129 entries reach exactly to code 255. The number beside each row
// is the code of its first glyph.
constexpr std::array<char32_t, 129> kHighGlyphs = {
    0x2302,                                                          // 127
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 136
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 152
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 168
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 184
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 200
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 216
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 232
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 248
};

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t code) {
    if (code < 32) return kLowGlyphs[code];
    if (code < 127) return code;
    return kHighGlyphs[code - 127];
}

// ASCII maps to itself; other glyphs are searched from code 1, so the blank of code 0 is never the
// answer and a space gives 32.
int UnicodeToCp437(char32_t glyph) {
    if (glyph >= 32 && glyph < 127) return static_cast<int>(glyph);
    for (int code = 1; code < 256; ++code) {
        if (Cp437ToUnicode(static_cast<std::uint8_t>(code)) == glyph) return code;
    }
    return -1;
}

// The glyph's size picks one to four bytes: the first carries the length mark and the top bits,
// each later one six bits under 0x80. The heart 0x2665 takes three: 0xE2, 0x99, 0xA5.
void AppendUtf8(std::string& out, char32_t glyph) {
    if (glyph < 0x80) {
        out += static_cast<char>(glyph);
    } else if (glyph < 0x800) {
        out += static_cast<char>(0xC0 | (glyph >> 6));
        out += static_cast<char>(0x80 | (glyph & 0x3F));
    } else if (glyph < 0x10000) {
        out += static_cast<char>(0xE0 | (glyph >> 12));
        out += static_cast<char>(0x80 | ((glyph >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (glyph & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (glyph >> 18));
        out += static_cast<char>(0x80 | ((glyph >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((glyph >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (glyph & 0x3F));
    }
}

std::string Cp437ToUtf8(const std::string& bytes) {
    std::string out;
    for (char c : bytes) AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(c)));
    return out;
}

// The status starts as Malformed, so the early returns that only set a length report bad bytes.
// CutShort leaves the length at 0, as there is nothing to skip yet.
Utf8Char DecodeUtf8(std::string_view bytes) {
    Utf8Char out;
    if (bytes.empty()) {
        out.status = Utf8Char::Status::CutShort;
        return out;
    }
    const auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 1;
    char32_t code = lead;
    // 0xC0 and 0xC1 are left out because they could only begin an overlong form of ASCII; they
    // fall through to the malformed case.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else if (lead >= 0x80) {
        out.length = 1;  // not a character's first byte
        return out;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i == bytes.size()) {
            out.status = Utf8Char::Status::CutShort;
            return out;
        }
        const auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xC0) != 0x80) {
            // At least the lead byte is skipped, and the byte that broke the sequence is kept:
            // 0xE2 0x41 gives length 1, and the next call decodes "A".
            out.length = i;  // cut short by a byte that starts something else
            return out;
        }
        code = code << 6 | (next & 0x3F);
    }
    out.status = Utf8Char::Status::Complete;
    out.code = code;
    out.length = length;
    return out;
}

// For example, the bytes 0xC3 0xA9 decode to 0xE9, which is found at code 130.
int Cp437KeyOfUtf8(std::string_view utf8) {
    const Utf8Char typed = DecodeUtf8(utf8);
    if (typed.status != Utf8Char::Status::Complete || typed.code < 32 || typed.code == 127)
        return 0;
    const int byte = UnicodeToCp437(typed.code);
    return byte > 0 ? byte : 0;
}

}  // namespace hj
