#pragma once
// The console font built into the program (a PSF file, see bitmap_font.h).
#include <cstdint>
#include <span>

namespace hj {

std::span<const std::uint8_t> ConsoleFontBytes();
// The font's file name, for diagnostics.
const char* ConsoleFontName();

}  // namespace hj
