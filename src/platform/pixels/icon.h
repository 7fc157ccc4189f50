#pragma once
// The game's icon in its own look: a WHITE piece (the font's filled face) on
// a light square of the board, in the colours of the colour display, its dots
// scaled by a whole number to each size.
#include <array>
#include <vector>

#include "platform/pixels/palette.h"

namespace hj {

// The sizes an icon theme looks for.
constexpr std::array<int, 8> kIconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

// The icon, `size` by `size` pixels, row by row.
std::vector<Pixel> IconImage(int size);

}  // namespace hj
