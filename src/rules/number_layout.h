#pragma once
// The number layout of the game's text files: how numbers are written on item
// lines and grid lines, and how they are read back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hj {

// A sign position (blank or "-"), the digits and one trailing blank: " 5 ", "-12 ".
std::string FormatInteger(int value);
inline std::string FormatFlag(bool value) {
    return FormatInteger(value ? -1 : 0);
}
// At most 7 (single) or 16 (double) significant digits, no trailing zeros, no
// point when whole, no zero before the point below 1: 0.5 is " .5 ".
std::string FormatSingle(float value);
std::string FormatDouble(double value);

constexpr std::size_t kItemZone = 14;
constexpr std::string_view kLineEnd = "\r\n";

// Builds one item line: every number starts at a multiple of 14 characters.
class ItemLine {
  public:
    ItemLine& Add(const std::string& number);
    // The line with its CR LF.
    std::string Text() const { return text_ + std::string(kLineEnd); }

  private:
    std::string text_;
};

// Reads numbers separated by blanks, commas or line ends. The first error (end
// of text, a malformed or too large number) stops it: that and every later read
// fails and leaves its target unchanged.
class NumberReader {
  public:
    explicit NumberReader(std::string_view text) : text_(text) {}
    bool ReadInteger(int16_t& value);
    // The same for the counts that outgrow 16 bits.
    bool ReadInteger(int32_t& value);
    bool ReadFlag(bool& value);
    bool ReadSingle(float& value);
    bool ReadDouble(double& value);
    bool Failed() const { return failed_; }

  private:
    bool NextNumber(double& value);
    template <typename Int>
    bool ReadWhole(Int& value);
    std::string_view text_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

}  // namespace hj
