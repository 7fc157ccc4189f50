#pragma once
// Where the picture of the screen stands in a window or on a page, and where
// in the text screen a point of it falls. Pure, so it can be tested.
namespace hj {

class ScreenRenderer;

// The picture scaled by the largest whole number that fits (at least 1) and
// centred; a window smaller than the picture shows its top left part.
struct PictureFit {
    int scale = 1;
    int x = 0, y = 0;  // top left corner, may be negative
    int width = 0, height = 0;
};
PictureFit FitPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);

// The largest whole scale at which the picture fits in an area.
int WholeScaleWithin(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight);

// The mouse driver's position (8 units per text cell each way) of the window
// point (x, y); points beyond the text area give positions beyond its edges,
// which the driver clamps.
struct DriverPoint {
    int x = 0, y = 0;
};
DriverPoint DriverPointOf(const PictureFit& fit, const ScreenRenderer& picture, int x, int y);

}  // namespace hj
