// The picture in the window: whole-number scaling, centring, and window
// points as mouse driver positions.
#include "platform/pixels/picture_fit.h"

#include <gtest/gtest.h>

#include "platform/pixels/screen_renderer.h"

namespace hj {
namespace {

constexpr int kW = 752, kH = 432;  // the picture of nine-dot cells

TEST(WindowLayoutTest, ThePictureTakesTheLargestWholeScaleThatFitsAndIsCentred) {
    struct Case {
        int windowWidth, windowHeight;
        int scale, x, y;
    };
    const Case cases[] = {
        {kW, kH, 1, 0, 0},
        {kW * 2 - 1, kH * 2 - 1, 1, (kW - 1) / 2, (kH - 1) / 2},
        {kW * 2, kH * 2, 2, 0, 0},
        {1920, 1080, 2, (1920 - 2 * kW) / 2, (1080 - 2 * kH) / 2},
        {3840, 1000, 2, (3840 - 2 * kW) / 2, (1000 - 2 * kH) / 2},  // the height decides
        {400, 300, 1, 0, 0},  // too small: the top left part shows
    };
    for (const Case& c : cases) {
        const PictureFit fit = FitPicture(c.windowWidth, c.windowHeight, kW, kH);
        EXPECT_EQ(fit.scale, c.scale) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(fit.x, c.x) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(fit.y, c.y) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(fit.width, kW * c.scale);
        EXPECT_EQ(fit.height, kH * c.scale);
    }
}

TEST(WindowLayoutTest, WindowPointsBecomeDriverPositionsOfTheirCells) {
    const ScreenRenderer picture;
    const PictureFit fit = FitPicture(1920, 1080, kW, kH);  // scale 2 at (208, 108)
    constexpr int kB = ScreenRenderer::kBorder;
    struct Case {
        int x, y;      // in the picture, before scaling
        int row, col;  // the cell (from 1) the driver position falls in
    };
    const Case cases[] = {
        {kB, kB, 1, 1},
        {kB + 8, kB + 15, 1, 1},  // the ninth column still belongs to the cell
        {kB + 9, kB + 16, 2, 2},
        {kB + 79 * 9 + 8, kB + 24 * 16 + 15, 25, 80},
        {kB + 30 * 9 + 4, kB + 8 * 16 + 8, 9, 31},
    };
    for (const Case& c : cases) {
        for (const int within : {0, 1}) {  // both screen points of a scaled pixel
            const DriverPoint point =
                DriverPointOf(fit, picture, fit.x + 2 * c.x + within, fit.y + 2 * c.y + within);
            EXPECT_EQ(point.y / 8 + 1, c.row) << c.x << "," << c.y;
            EXPECT_EQ(point.x / 8 + 1, c.col) << c.x << "," << c.y;
        }
    }
    // On the border or beyond the window's picture: beyond the text area, so
    // that the driver holds the pointer at its edge.
    EXPECT_LT(DriverPointOf(fit, picture, fit.x, fit.y).x, 0);
    EXPECT_LT(DriverPointOf(fit, picture, 0, 0).y, 0);
    EXPECT_GT(DriverPointOf(fit, picture, 1919, 1079).x, 639);
    EXPECT_GT(DriverPointOf(fit, picture, 1919, 1079).y, 199);
}

}  // namespace
}  // namespace hj
