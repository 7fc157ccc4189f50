#pragma once
// The colours of the PC's displays as 32-bit 0xAARRGGBB pixels.
#include <array>
#include <cstdint>

namespace hj {

using Pixel = std::uint32_t;

constexpr Pixel Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return 0xFF000000u | r << 16 | g << 8 | b;
}

// The colour adapter's 16 colours on its colour monitor: two thirds of full
// drive for a colour bit, a third more for intensity, and colour 6 with its
// green halved, which makes brown of dark yellow.
constexpr std::array<Pixel, 16> kColourPalette = {
    Rgb(0x00, 0x00, 0x00), Rgb(0x00, 0x00, 0xAA), Rgb(0x00, 0xAA, 0x00), Rgb(0x00, 0xAA, 0xAA),
    Rgb(0xAA, 0x00, 0x00), Rgb(0xAA, 0x00, 0xAA), Rgb(0xAA, 0x55, 0x00), Rgb(0xAA, 0xAA, 0xAA),
    Rgb(0x55, 0x55, 0x55), Rgb(0x55, 0x55, 0xFF), Rgb(0x55, 0xFF, 0x55), Rgb(0x55, 0xFF, 0xFF),
    Rgb(0xFF, 0x55, 0x55), Rgb(0xFF, 0x55, 0xFF), Rgb(0xFF, 0xFF, 0x55), Rgb(0xFF, 0xFF, 0xFF),
};

// The monochrome display's green phosphor in its two intensities, and its
// unlit screen.
constexpr Pixel kPhosphorNormal = Rgb(0x00, 0xB0, 0x20);
constexpr Pixel kPhosphorBright = Rgb(0x70, 0xFF, 0x80);
constexpr Pixel kPhosphorDark = Rgb(0x00, 0x00, 0x00);

}  // namespace hj
