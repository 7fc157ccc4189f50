#include "rules/number_layout.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace hj {

namespace {

// Standard libraries without the floating-point <charconv> (the web build's)
// use the C library's conversions instead, which read and write the same text
// in the C locale that program runs in.
#if __cpp_lib_to_chars >= 201611L && !defined(HOPJIG_NO_FLOAT_CHARCONV)
#define HOPJIG_FLOAT_CHARCONV 1
#endif

// Reads a whole decimal number; false when it is not one or out of range.
bool ReadDecimal(const char* first, const char* last, double& value) {
#ifdef HOPJIG_FLOAT_CHARCONV
    const auto result = std::from_chars(first, last, value);
    return result.ec == std::errc() && result.ptr == last;
#else
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double read = std::strtod(text.c_str(), &end);
    if (errno == ERANGE || end != text.c_str() + text.size()) return false;
    value = read;
    return true;
#endif
}

// `magnitude` (positive, finite) as d.ddde+XX: with `precision` digits after
// the point, or with the fewest digits that read back as the same value when
// `precision` is negative.
template <typename Real>
std::string Scientific(Real magnitude, int precision) {
    std::array<char, 64> buf{};
#ifdef HOPJIG_FLOAT_CHARCONV
    const auto result = precision < 0
                            ? std::to_chars(buf.data(), buf.data() + buf.size(), magnitude,
                                            std::chars_format::scientific)
                            : std::to_chars(buf.data(), buf.data() + buf.size(), magnitude,
                                            std::chars_format::scientific, precision);
    return std::string(buf.data(), result.ptr);
#else
    const auto print = [&](int digits) {
        const int n =
            std::snprintf(buf.data(), buf.size(), "%.*e", digits, static_cast<double>(magnitude));
        return std::string(buf.data(), static_cast<std::size_t>(n));
    };
    if (precision >= 0) return print(precision);
    for (int digits = 0;; ++digits) {
        std::string text = print(digits);
        if (digits >= std::numeric_limits<Real>::max_digits10 ||
            static_cast<Real>(std::strtod(text.c_str(), nullptr)) == magnitude) {
            return text;
        }
    }
#endif
}

// A real number in the game's number layout: at most `digits` significant
// digits, the shortest digits that read back as the same value when there are
// few enough, else the value rounded to `digits`. Values below 0.01, or too
// large for their digits, are written with an exponent ("E" for single, "D"
// for double precision). Locale-independent.
template <typename Real>
std::string FormatReal(Real value, int digits, char exponentLetter) {
    if (!std::isfinite(value) || value == 0) return " 0 ";
    std::string out(1, value < 0 ? '-' : ' ');
    const Real magnitude = std::fabs(value);
    std::string text = Scientific(magnitude, -1);  // d.ddde+XX
    if (text.find('e') > static_cast<std::size_t>(digits + 1)) {
        text = Scientific(magnitude, digits - 1);
    }
    const std::size_t ePos = text.find('e');
    std::string mantissa;
    for (std::size_t i = 0; i < ePos; ++i) {
        if (text[i] != '.') mantissa += text[i];
    }
    const int exponent = std::stoi(text.substr(ePos + 1));
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
    const int n = static_cast<int>(mantissa.size());
    if (exponent >= digits || exponent < -2) {
        out += mantissa.substr(0, 1);
        if (n > 1) {
            out += '.';
            out += mantissa.substr(1);
        }
        out += exponentLetter;
        out += exponent < 0 ? '-' : '+';
        const int e = std::abs(exponent);
        if (e < 10) out += '0';
        out += std::to_string(e);
    } else if (exponent >= n - 1) {
        out += mantissa;
        out.append(exponent - n + 1, '0');
    } else if (exponent >= 0) {
        out += mantissa.substr(0, exponent + 1);
        out += '.';
        out += mantissa.substr(exponent + 1);
    } else {
        out += '.';
        out.append(-exponent - 1, '0');
        out += mantissa;
    }
    out += ' ';
    return out;
}

bool IsSeparator(char ch) {
    return ch == ' ' || ch == ',' || ch == '\r' || ch == '\n';
}

// Plain decimal syntax: sign, digits with at most one point, an optional
// exponent with E or D.
bool ParseNumber(std::string_view token, double& value) {
    std::string normal;
    std::size_t i = 0;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) normal += token[i++];
    int mantissaDigits = 0;
    bool point = false;
    for (; i < token.size(); ++i) {
        const char ch = token[i];
        if (ch >= '0' && ch <= '9') {
            ++mantissaDigits;
            normal += ch;
        } else if (ch == '.' && !point) {
            point = true;
            normal += ch;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0) return false;
    if (i < token.size() &&
        (token[i] == 'E' || token[i] == 'e' || token[i] == 'D' || token[i] == 'd')) {
        normal += 'e';
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) normal += token[i++];
        int exponentDigits = 0;
        for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i, ++exponentDigits) {
            normal += token[i];
        }
        if (exponentDigits == 0) return false;
    }
    if (i != token.size()) return false;
    const char* first = normal.data();
    if (*first == '+') ++first;
    return ReadDecimal(first, normal.data() + normal.size(), value) && std::isfinite(value);
}

}  // namespace

std::string FormatInteger(int value) {
    std::string out(1, value < 0 ? '-' : ' ');
    out += std::to_string(value < 0 ? -static_cast<long>(value) : static_cast<long>(value));
    out += ' ';
    return out;
}

std::string FormatSingle(float value) {
    return FormatReal(value, 7, 'E');
}
std::string FormatDouble(double value) {
    return FormatReal(value, 16, 'D');
}

ItemLine& ItemLine::Add(const std::string& number) {
    if (!text_.empty()) {
        const std::size_t zone = (text_.size() + kItemZone - 1) / kItemZone * kItemZone;
        text_.append(zone - text_.size(), ' ');
    }
    text_ += number;
    return *this;
}

bool NumberReader::NextNumber(double& value) {
    if (failed_) return false;
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\r' || text_[pos_] == '\n')) {
        ++pos_;
    }
    // The end of the text, or a DOS end-of-file mark, ends the numbers.
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !IsSeparator(text_[pos_]) && text_[pos_] != '\x1a') ++pos_;
    const std::string_view token = text_.substr(start, pos_ - start);
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == ',') ++pos_;
    double parsed = 0;
    if (token.empty() || !ParseNumber(token, parsed)) {
        failed_ = true;
        return false;
    }
    value = parsed;
    return true;
}

template <typename Int>
bool NumberReader::ReadWhole(Int& value) {
    double parsed = 0;
    if (!NextNumber(parsed)) return false;
    const double rounded = std::round(parsed);
    if (rounded < std::numeric_limits<Int>::min() || rounded > std::numeric_limits<Int>::max()) {
        failed_ = true;
        return false;
    }
    value = static_cast<Int>(rounded);
    return true;
}

bool NumberReader::ReadInteger(int16_t& value) {
    return ReadWhole(value);
}

bool NumberReader::ReadInteger(int32_t& value) {
    return ReadWhole(value);
}

bool NumberReader::ReadFlag(bool& value) {
    int16_t parsed = 0;
    if (!ReadInteger(parsed)) return false;
    value = parsed != 0;
    return true;
}

bool NumberReader::ReadSingle(float& value) {
    double parsed = 0;
    if (!NextNumber(parsed)) return false;
    if (std::fabs(parsed) > std::numeric_limits<float>::max()) {
        failed_ = true;
        return false;
    }
    value = static_cast<float>(parsed);
    return true;
}

bool NumberReader::ReadDouble(double& value) {
    return NextNumber(value);
}

}  // namespace hj
