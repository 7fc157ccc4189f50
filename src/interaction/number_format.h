#pragma once
// The number formats every screen uses: "#####"-style fields, "#.#", and the
// ordinary print format with its sign position.
#include <initializer_list>
#include <string>
#include <string_view>

namespace hj {

// `value` rounded to a whole number (halves away from zero) and right-aligned in
// `width` positions; "-" takes one of them. A number too wide for the field is
// printed whole with a leading "%".
std::string FormatField(double value, int width);

// A count right-aligned in `width` positions; one with more digits is printed
// whole, without the "%" of FormatField, and pushes what follows to the right.
std::string FormatCount(long long value, int width);

// One numeric field written in "#" characters, with an optional point and
// decimals ("#.#", "###"), and literal text around it ("  (##)", "## ##/## "
// takes one number per field: see FormatUsing with several values below).
std::string FormatUsing(std::string_view format, double value);
// A format with several "#" fields, each taking the next value in turn; a
// field with no value left is printed blank.
std::string FormatUsing(std::string_view format, std::initializer_list<double> values);

// The ordinary print format: a sign position (blank or "-"), the digits and one
// trailing blank, " 5 " or "-5 ". Whole numbers print without a point.
std::string FormatPlain(double value);
// The same without the trailing blank, " 5" or "-5".
std::string FormatStr(double value);

}  // namespace hj
