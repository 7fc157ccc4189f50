#pragma once
// A bitmap font of the PC character set: 256 glyphs in code page 437 order,
// 8 dots wide, one byte per glyph row with bit 7 the leftmost dot.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace hj {

class BitmapFont {
  public:
    static constexpr int kWidth = 8;

    // Reads a PSF console font (version 1 or 2, 8 dots wide). Each code page
    // 437 byte takes the glyph that the font's Unicode table gives to the
    // byte's character; a font without a table is taken to be in code page 437
    // order. Throws std::runtime_error for anything else.
    static BitmapFont FromPsf(std::span<const std::uint8_t> file);

    int Height() const { return height_; }
    std::uint8_t Row(std::uint8_t code, int y) const { return rows_[code * height_ + y]; }
    // The font's glyph number drawn for `code`, or -1 when its table has no
    // glyph for the character (drawn blank).
    int GlyphOf(std::uint8_t code) const { return glyphOf_[code]; }

  private:
    int height_ = 0;
    std::vector<std::uint8_t> rows_;
    std::array<int, 256> glyphOf_{};
};

// The console font built into the program, read at first use.
const BitmapFont& ConsoleFont();

}  // namespace hj
