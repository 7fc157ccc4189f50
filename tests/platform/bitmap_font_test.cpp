// Console fonts read from PSF files: glyphs found through the font's Unicode
// table, both file versions, and files that are not such fonts.
#include "platform/pixels/bitmap_font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace hj {
namespace {

constexpr int kHeight = 2;

// Glyph g of the fixture has the rows g and 255 - g.
void AppendGlyphs(std::vector<std::uint8_t>& file) {
    for (int glyph = 0; glyph < 256; ++glyph) {
        file.push_back(static_cast<std::uint8_t>(glyph));
        file.push_back(static_cast<std::uint8_t>(255 - glyph));
    }
}

// The fixture's table: glyph 7 is the white face (code page 437 byte 1),
// glyph 9 draws the black face (byte 2) only as part of a sequence, glyph 10
// lists U+00E9 after U+0065 (byte 130 and the letter e); every other glyph
// stands for nothing.
struct TableEntry {
    int glyph;
    std::vector<char32_t> single;
    std::vector<char32_t> sequence;
};
const std::vector<TableEntry> kTable = {
    {7, {0x263A}, {}},
    {9, {}, {0x263B, 0x0301}},
    {10, {0x0065, 0x00E9}, {}},
};

void AppendUcs2(std::vector<std::uint8_t>& file, char32_t code) {
    file.push_back(static_cast<std::uint8_t>(code & 0xFF));
    file.push_back(static_cast<std::uint8_t>(code >> 8));
}

std::vector<std::uint8_t> Psf1() {
    std::vector<std::uint8_t> file = {0x36, 0x04, 0x02, kHeight};
    AppendGlyphs(file);
    for (int glyph = 0; glyph < 256; ++glyph) {
        for (const TableEntry& entry : kTable) {
            if (entry.glyph != glyph) continue;
            for (char32_t code : entry.single) AppendUcs2(file, code);
            if (!entry.sequence.empty()) AppendUcs2(file, 0xFFFE);
            for (char32_t code : entry.sequence) AppendUcs2(file, code);
        }
        AppendUcs2(file, 0xFFFF);
    }
    return file;
}

void Append32(std::vector<std::uint8_t>& file, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::vector<std::uint8_t> Psf2(std::uint32_t width = 8) {
    std::vector<std::uint8_t> file = {0x72, 0xB5, 0x4A, 0x86};
    for (std::uint32_t field :
         {0u, 32u, 1u, 256u, std::uint32_t{kHeight}, std::uint32_t{kHeight}, width})
        Append32(file, field);
    AppendGlyphs(file);
    for (int glyph = 0; glyph < 256; ++glyph) {
        for (const TableEntry& entry : kTable) {
            if (entry.glyph != glyph) continue;
            std::string utf8;
            for (char32_t code : entry.single) AppendUtf8(utf8, code);
            if (!entry.sequence.empty()) utf8 += '\xFE';
            for (char32_t code : entry.sequence) AppendUtf8(utf8, code);
            file.insert(file.end(), utf8.begin(), utf8.end());
        }
        file.push_back(0xFF);
    }
    return file;
}

TEST(BitmapFontTest, CodesTakeTheGlyphOfTheirCharacterInBothFileVersions) {
    for (const auto& file : {Psf1(), Psf2()}) {
        const BitmapFont font = BitmapFont::FromPsf(file);
        ASSERT_EQ(font.Height(), kHeight);
        EXPECT_EQ(font.GlyphOf(1), 7);
        EXPECT_EQ(font.Row(1, 0), 7);
        EXPECT_EQ(font.Row(1, 1), 255 - 7);
        EXPECT_EQ(font.GlyphOf('e'), 10);
        EXPECT_EQ(font.GlyphOf(130), 10);  // e acute, the second name of the same glyph
        EXPECT_EQ(font.Row(130, 0), 10);
        // A character named only inside a sequence has no glyph of its own.
        EXPECT_EQ(font.GlyphOf(2), -1);
        EXPECT_EQ(font.Row(2, 0), 0);
        EXPECT_EQ(font.Row(2, 1), 0);
        EXPECT_EQ(font.GlyphOf('A'), -1);
    }
}

TEST(BitmapFontTest, AFontWithoutTableIsInCodePageOrder) {
    std::vector<std::uint8_t> file = Psf1();
    file[2] = 0x00;
    file.resize(4 + 256 * kHeight);
    const BitmapFont font = BitmapFont::FromPsf(file);
    EXPECT_EQ(font.GlyphOf(1), 1);
    EXPECT_EQ(font.Row(200, 0), 200);
    EXPECT_EQ(font.Row(200, 1), 55);
}

TEST(BitmapFontTest, RejectsWhatIsNotAnEightDotConsoleFont) {
    std::vector<std::uint8_t> truncatedGlyphs = Psf1();
    truncatedGlyphs.resize(4 + 100 * kHeight);
    std::vector<std::uint8_t> truncatedTable = Psf1();
    truncatedTable.resize(truncatedTable.size() - 3);
    const std::vector<std::uint8_t> notAFont = {'P', 'K', 3, 4, 0, 0, 0, 0};
    for (const auto& file : {truncatedGlyphs, truncatedTable, notAFont, Psf2(9)}) {
        EXPECT_THROW(BitmapFont::FromPsf(file), std::runtime_error);
    }
}

TEST(BitmapFontTest, TheBuiltInFontHasAGlyphForEveryCharacterOfTheCodePage) {
    const BitmapFont& font = ConsoleFont();
    EXPECT_EQ(font.Height(), 16);
    for (int code = 1; code < 256; ++code) {
        // This font is itself in code page order, so its table and the
        // program's code page table must agree glyph for glyph.
        EXPECT_EQ(font.GlyphOf(static_cast<std::uint8_t>(code)), code) << code;
    }
    // Byte 0 is a blank; so is the space.
    for (int y = 0; y < 16; ++y) EXPECT_EQ(font.Row(0, y), 0);
    // The full block is lit in every dot.
    for (int y = 0; y < 16; ++y) EXPECT_EQ(font.Row(0xDB, y), 0xFF);
}

}  // namespace
}  // namespace hj
