/*
 * Decodes a PSF console font into 256 glyph bitmaps in code page 437 order. ReadHeader reduces
 * either PSF version to one Layout and checks its sizes, ReadTable maps characters to glyph
 * numbers if the font has a table, and FromPsf then copies the rows of each chosen glyph. Format
 * faults go through Fail, which throws. ConsoleFont keeps one decoded font for the whole program.
 */
#include "platform/pixels/bitmap_font.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "platform/cp437.h"
#include "platform/pixels/console_font.h"

namespace hj {
namespace {

constexpr std::uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr std::uint8_t kPsf1Mode512 = 0x01;
constexpr std::uint8_t kPsf1ModeHasTable = 0x02;
constexpr std::uint8_t kPsf1ModeSequences = 0x04;
constexpr std::uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::uint32_t kPsf2HasTable = 0x01;

// What both header versions boil down to; after ReadHeader, only utf8Table still tells them apart.
struct Layout {
    std::size_t glyphs = 0, bytesPerGlyph = 0, height = 0, width = 0;
    std::size_t glyphStart = 0;
    bool hasTable = false;
    bool utf8Table = false;  // PSF2 tables are UTF-8, PSF1 tables UCS-2
};

// The caller must make sure four bytes exist at `at`. The top byte is widened to unsigned before
// the shift, since shifting it as an int could reach the sign bit.
std::uint32_t Le32(std::span<const std::uint8_t> file, std::size_t at) {
    return file[at] | file[at + 1] << 8 | file[at + 2] << 16 |
           static_cast<std::uint32_t>(file[at + 3]) << 24;
}

[[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string("console font: ") + what);
}

Layout ReadHeader(std::span<const std::uint8_t> file) {
    Layout layout;
    if (file.size() >= 4 && file[0] == kPsf1Magic[0] && file[1] == kPsf1Magic[1]) {
        const std::uint8_t mode = file[2];
        layout.glyphs = mode & kPsf1Mode512 ? 512 : 256;
        // Version 1 glyphs are 8 dots wide, one byte per row, so this single header byte is both
        // the size and the height.
        layout.bytesPerGlyph = layout.height = file[3];
        layout.width = 8;
        layout.glyphStart = 4;
        layout.hasTable = mode & (kPsf1ModeHasTable | kPsf1ModeSequences);
    } else if (file.size() >= 32 && std::equal(kPsf2Magic, kPsf2Magic + 4, file.begin())) {
        layout.glyphStart = Le32(file, 8);
        layout.hasTable = Le32(file, 12) & kPsf2HasTable;
        layout.glyphs = Le32(file, 16);
        layout.bytesPerGlyph = Le32(file, 20);
        layout.height = Le32(file, 24);
        layout.width = Le32(file, 28);
        layout.utf8Table = true;
    } else {
        Fail("not a PSF font");
    }
    // Equal size and height mean exactly one byte per row, which BitmapFont::Row relies on.
    if (layout.width != 8 || layout.height == 0 || layout.bytesPerGlyph != layout.height) {
        Fail("glyphs are not 8 dots wide");
    }
    // All 256 codes need a glyph to index when there is no table, and the row copy in FromPsf has
    // no bounds check of its own.
    if (layout.glyphs < 256 ||
        layout.glyphStart + layout.glyphs * layout.bytesPerGlyph > file.size()) {
        Fail("fewer than 256 glyphs");
    }
    return layout;
}

// One code point of the table at `at`, advancing it; UTF-8 or UCS-2 little-endian.
// The markers (0xFE/0xFF, 0xFFFE/0xFFFF) come back as themselves.
char32_t NextCodePoint(std::span<const std::uint8_t> file, std::size_t& at, bool utf8) {
    if (!utf8) {
        if (at + 2 > file.size()) Fail("table cut short");
        const char32_t unit = file[at] | file[at + 1] << 8;
        at += 2;
        return unit;
    }
    const std::uint8_t lead = file[at++];
    // 0xFE and 0xFF never occur in UTF-8 text, so they can serve as markers and are returned
    // undecoded.
    if (lead < 0x80 || lead >= 0xFE) return lead;
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    // The mask keeps the lead byte's payload bits. For E2 96 88, extra is 2 and the mask 0x0F,
    // leaving 2; the next bytes add six bits each, giving 0x96 and then 0x2588.
    char32_t code = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if (at >= file.size()) Fail("table cut short");
        code = code << 6 | (file[at++] & 0x3F);
    }
    return code;
}

// The first glyph for each character the table names on its own (not as part
// of a combining sequence).
std::unordered_map<char32_t, int> ReadTable(std::span<const std::uint8_t> file,
                                            const Layout& layout) {
    const char32_t separator = layout.utf8Table ? 0xFF : 0xFFFF;
    const char32_t sequence = layout.utf8Table ? 0xFE : 0xFFFE;
    std::unordered_map<char32_t, int> glyphOf;
    // The table follows directly after the last glyph, with one entry per glyph in glyph order.
    std::size_t at = layout.glyphStart + layout.glyphs * layout.bytesPerGlyph;
    for (std::size_t glyph = 0; glyph < layout.glyphs; ++glyph) {
        // Within an entry single characters come first, so everything from the first sequence
        // marker to the separator is skipped.
        bool inSequences = false;
        for (;;) {
            if (at >= file.size()) Fail("table cut short");
            const char32_t code = NextCodePoint(file, at, layout.utf8Table);
            if (code == separator) break;
            if (code == sequence) inSequences = true;
            // emplace leaves an existing entry alone, which is what makes the first glyph win.
            if (!inSequences) glyphOf.emplace(code, static_cast<int>(glyph));
        }
    }
    return glyphOf;
}

}  // namespace

BitmapFont BitmapFont::FromPsf(std::span<const std::uint8_t> file) {
    const Layout layout = ReadHeader(file);
    BitmapFont font;
    font.height_ = static_cast<int>(layout.height);
    if (layout.hasTable) {
        const auto table = ReadTable(file, layout);
        for (int code = 0; code < 256; ++code) {
            const auto found = table.find(Cp437ToUnicode(static_cast<std::uint8_t>(code)));
            // The glyph number may exceed 255 in a 512-glyph font; -1 marks a character the table
            // does not name.
            font.glyphOf_[code] = found == table.end() ? -1 : found->second;
        }
    } else {
        for (int code = 0; code < 256; ++code) font.glyphOf_[code] = code;
    }
    // Zero rows are blank, so codes skipped below need no further work.
    font.rows_.assign(256 * layout.height, 0);
    for (int code = 0; code < 256; ++code) {
        if (font.glyphOf_[code] < 0) continue;
        // Glyph 300 of a version 1 font 16 rows high starts at 4 + 300 * 16 = 4804.
        const std::size_t from = layout.glyphStart + static_cast<std::size_t>(font.glyphOf_[code]) *
                                                         layout.bytesPerGlyph;
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(from), layout.height,
                    font.rows_.begin() + code * font.height_);
    }
    return font;
}

const BitmapFont& ConsoleFont() {
    // Decoded on the first call only. If decoding throws, the static stays uninitialised and the
    // next call tries again.
    static const BitmapFont font = BitmapFont::FromPsf(ConsoleFontBytes());
    return font;
}

}  // namespace hj
