/*
 * Builds the text of numbers for the screens. FormatField and each # field of FormatUsing go
 * through FormatNumericField, which rounds first, then prints, then pads or marks an overflow with
 * %. FormatPlain chooses integer or single-precision printing by the value, and FormatStr trims
 * its result.
 */
#include "interaction/number_format.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "rules/number_layout.h"

namespace hj {

namespace {

// |value| rounded to `decimals` places, halves away from zero.
double RoundedMagnitude(double value, int decimals) {
    // Rounding here rather than in snprintf makes halves go up in size: 2.5 with no decimals gives
    // 3, where printf rounding commonly gives 2.
    const double scale = std::pow(10.0, decimals);
    return std::round(std::fabs(value) * scale) / scale;
}

// One numeric field: `intWidth` positions before the point, `decimals` after it
// (none, and no point, when `decimals` is 0).
std::string FormatNumericField(double value, int intWidth, int decimals, bool point) {
    const double magnitude = RoundedMagnitude(value, decimals);
    char buf[64];
    // A value that rounds to zero prints without a sign.
    std::snprintf(buf, sizeof buf, "%s%.*f", value < 0 && magnitude > 0 ? "-" : "", decimals,
                  magnitude);
    std::string text = buf;
    if (point && decimals == 0) text += '.';
    const std::size_t pointPos = text.find('.');
    const int before = static_cast<int>(pointPos == std::string::npos ? text.size() : pointPos);
    // The sign counts as a position: -12 in a width of 2 has three characters before the point and
    // prints as %-12.
    if (before > intWidth) return "%" + text;
    return std::string(intWidth - before, ' ') + text;
}

}  // namespace

std::string FormatField(double value, int width) {
    return FormatNumericField(value, width, 0, false);
}

std::string FormatCount(long long value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), ' ');
    return digits;
}

std::string FormatUsing(std::string_view format, std::initializer_list<double> values) {
    std::string out;
    auto next = values.begin();
    std::size_t i = 0;
    while (i < format.size()) {
        // A point opens a field only when a # follows it, so a full stop in literal text is
        // copied; after leading # signs it belongs to the field either way.
        const bool startsField =
            format[i] == '#' || (format[i] == '.' && i + 1 < format.size() && format[i + 1] == '#');
        if (!startsField) {
            out += format[i++];
            continue;
        }
        int intWidth = 0;
        while (i < format.size() && format[i] == '#') ++intWidth, ++i;
        int decimals = 0;
        bool point = false;
        if (i < format.size() && format[i] == '.') {
            point = true;
            ++i;
            while (i < format.size() && format[i] == '#') ++decimals, ++i;
        }
        const int width = intWidth + (point ? 1 + decimals : 0);
        if (next == values.end()) {
            out.append(width, ' ');
        } else {
            out += FormatNumericField(*next++, intWidth, decimals, point);
        }
    }
    return out;
}

std::string FormatUsing(std::string_view format, double value) {
    return FormatUsing(format, {value});
}

std::string FormatPlain(double value) {
    // 40000 is whole but goes to FormatSingle, since only sizes below 32768 take the integer path.
    if (value == std::trunc(value) && std::fabs(value) < 32768) {
        return FormatInteger(static_cast<int>(value));
    }
    return FormatSingle(static_cast<float>(value));
}

std::string FormatStr(double value) {
    std::string text = FormatPlain(value);
    // Only the trailing blank goes; the sign position in front stays.
    text.pop_back();
    return text;
}

}  // namespace hj
