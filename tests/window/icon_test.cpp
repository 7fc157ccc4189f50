// The icons in data/icons, which an install puts in the icon theme, are the
// game's own drawing of its icon at every size.
#include "platform/pixels/icon.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace hj {
namespace {

TEST(IconTest, TheInstalledIconsAreTheDrawingAtEachSize) {
    for (const int size : kIconSizes) {
        const std::string path = ICON_DIR "/hopjig-" + std::to_string(size) + ".png";
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << path;
        image.format = PNG_FORMAT_RGB;
        std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << path;
        ASSERT_EQ(image.width, static_cast<png_uint_32>(size)) << path;
        ASSERT_EQ(image.height, static_cast<png_uint_32>(size)) << path;
        const std::vector<Pixel> drawn = IconImage(size);
        std::size_t different = 0;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const Pixel file = Rgb(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
            different += file != drawn[i];
        }
        EXPECT_EQ(different, 0u) << path << " is not the drawing: run hopjig-icons data/icons";
    }
}

TEST(IconTest, APieceOnItsSquareInTheFontsDotsScaledWhole) {
    for (const int size : kIconSizes) {
        const std::vector<Pixel> icon = IconImage(size);
        // Two colours only: the square and the piece, no blending.
        const std::set<Pixel> colours(icon.begin(), icon.end());
        EXPECT_EQ(colours, (std::set<Pixel>{kColourPalette[3], kColourPalette[7]})) << size;
        // The square shows all round the piece.
        for (int i = 0; i < size; ++i) {
            EXPECT_EQ(icon[i], kColourPalette[3]) << size;
            EXPECT_EQ(icon[static_cast<std::size_t>(size - 1) * size + i], kColourPalette[3])
                << size;
        }
    }
    // At 256 the face's dots are blocks of 22 pixels, the piece 8 dots wide.
    const std::vector<Pixel> large = IconImage(256);
    int lit = 0;
    for (int x = 0; x < 256; ++x) lit += large[128 * 256 + x] == kColourPalette[7];
    EXPECT_EQ(lit % 22, 0);
    EXPECT_GT(lit, 0);
}

}  // namespace
}  // namespace hj
