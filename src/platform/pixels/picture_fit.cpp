/*
 * Fits a picture into an area by whole-number scaling and turns window points back into mouse
 * positions. FitPicture takes its scale from WholeScaleWithin, and DriverPointOf undoes that fit:
 * the offset comes off first, then the scale, then the border.
 */
#include "platform/pixels/picture_fit.h"

#include <algorithm>

#include "platform/pixels/screen_renderer.h"

namespace hj {
namespace {

constexpr int kUnitsPerCell = 8;

// Floor division, also for points left of or above the text area.
int FloorDiv(int a, int b) {
    // Plain division rounds toward zero, so negatives are rounded down by hand: -1 by 8 gives -((1
    // + 7) / 8) = -1, not 0. `b` must be positive.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

int WholeScaleWithin(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight) {
    return std::max(1, std::min(areaWidth / pictureWidth, areaHeight / pictureHeight));
}

PictureFit FitPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight) {
    PictureFit fit;
    fit.scale = WholeScaleWithin(windowWidth, windowHeight, pictureWidth, pictureHeight);
    fit.width = pictureWidth * fit.scale;
    fit.height = pictureHeight * fit.scale;
    fit.x = windowWidth >= fit.width ? (windowWidth - fit.width) / 2 : 0;
    fit.y = windowHeight >= fit.height ? (windowHeight - fit.height) / 2 : 0;
    return fit;
}

DriverPoint DriverPointOf(const PictureFit& fit, const ScreenRenderer& picture, int x, int y) {
    const int px = FloorDiv(x - fit.x, fit.scale) - ScreenRenderer::kBorder;
    const int py = FloorDiv(y - fit.y, fit.scale) - ScreenRenderer::kBorder;
    // Multiplying before dividing keeps the place within the cell: dot 13 of 9-dot cells gives 104
    // / 9 = 11.
    return DriverPoint{FloorDiv(px * kUnitsPerCell, picture.CellWidth()),
                       FloorDiv(py * kUnitsPerCell, picture.CellHeight())};
}

}  // namespace hj
