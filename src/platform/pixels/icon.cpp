#include "platform/pixels/icon.h"

#include <algorithm>

#include "platform/pixels/bitmap_font.h"

namespace hj {
namespace {

// WHITE's piece, the filled face, in light grey on a cyan (light) square, as
// the board shows it on the colour display.
constexpr std::uint8_t kPieceCharacter = 2;
constexpr Pixel kPieceColour = kColourPalette[7];
constexpr Pixel kSquareColour = kColourPalette[3];

}  // namespace

std::vector<Pixel> IconImage(int size) {
    std::vector<Pixel> image(static_cast<std::size_t>(size) * size, kSquareColour);
    // The dots of the glyph that are lit, as a box.
    const BitmapFont& font = ConsoleFont();
    int top = font.Height(), bottom = -1, left = BitmapFont::kWidth, right = -1;
    for (int y = 0; y < font.Height(); ++y) {
        for (int x = 0; x < BitmapFont::kWidth; ++x) {
            if (!(font.Row(kPieceCharacter, y) & (0x80 >> x))) continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    if (bottom < 0) return image;
    const int width = right - left + 1, height = bottom - top + 1;
    // The largest whole scale that leaves a sixteenth of the square round it.
    const int margin = std::max(1, size / 16);
    const int scale =
        std::max(1, std::min((size - 2 * margin) / width, (size - 2 * margin) / height));
    const int x0 = (size - width * scale) / 2, y0 = (size - height * scale) / 2;
    if (x0 < 0 || y0 < 0) return image;
    for (int y = 0; y < height * scale; ++y) {
        const std::uint8_t row = font.Row(kPieceCharacter, top + y / scale);
        for (int x = 0; x < width * scale; ++x) {
            if (row & (0x80 >> (left + x / scale))) {
                image[static_cast<std::size_t>(y0 + y) * size + x0 + x] = kPieceColour;
            }
        }
    }
    return image;
}

}  // namespace hj
