#pragma once
// The console font built into the program (a PSF file, see bitmap_font.h).
#include <cstdint>
#include <span>

namespace hj {

std::span<const std::uint8_t> ConsoleFontBytes();

}  // namespace hj
