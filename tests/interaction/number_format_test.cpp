// Number fields and the ordinary print format.
#include "interaction/number_format.h"

#include <gtest/gtest.h>

namespace hj {
namespace {

// Numbers are compared as exact strings, blanks included, since the screen layout depends on their
// widths. FormatField fills one right-aligned field, FormatUsing sets such fields among literal
// text, and FormatPlain and FormatStr print without a field.
TEST(NumberFormatTest, FieldsRoundAndAlignRight) {
    struct Case {
        double value;
        int width;
        const char* text;
    } cases[] = {
        {5, 5, "    5"},        {-5, 5, "   -5"}, {2.5, 5, "    3"}, {-2.5, 3, " -3"},
        {2.49, 2, " 2"},        {0, 6, "     0"}, {-0.3, 3, "  0"},  {32767, 6, " 32767"},
        {123456, 5, "%123456"}, {-15, 2, "%-15"}, {7, 1, "7"},
    };
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3, and -0.3 becomes 0 without a
    // sign. A number too wide for its field is printed whole behind a percent sign, as -15 in 2
    // columns.
    for (const Case& c : cases) {
        EXPECT_EQ(FormatField(c.value, c.width), c.text) << c.value << " in " << c.width;
    }
}

TEST(NumberFormatTest, UsingFormatsKeepLiteralsAndDecimals) {
    EXPECT_EQ(FormatUsing("#.#", 1.0), "1.0");
    EXPECT_EQ(FormatUsing("#.#", 0.25), "0.3");
    EXPECT_EQ(FormatUsing("#.#", 9.9f), "9.9");
    EXPECT_EQ(FormatUsing("#.#", 10.5), "%10.5");
    EXPECT_EQ(FormatUsing("  (##)", 0), "  ( 0)");
    EXPECT_EQ(FormatUsing("  (##)", -3), "  (-3)");
    EXPECT_EQ(FormatUsing("GAME:#####", 12), "GAME:   12");
    EXPECT_EQ(FormatUsing("## ##/## ", {1, 3, 12}), " 1  3/12 ");
    // Two values for four fields: the fields left over turn into blanks, so the text keeps the 11
    // columns of its format.
    EXPECT_EQ(FormatUsing("# # -> # # ", {2, 3}), "2 3 ->     ");
}

TEST(NumberFormatTest, PlainNumbersHaveASignPosition) {
    EXPECT_EQ(FormatPlain(5), " 5 ");
    EXPECT_EQ(FormatPlain(-5), "-5 ");
    EXPECT_EQ(FormatPlain(0), " 0 ");
    EXPECT_EQ(FormatPlain(0.5), " .5 ");
    EXPECT_EQ(FormatPlain(-1.25), "-1.25 ");
    // Unlike FormatPlain, this adds no blank at the end; the sign position in front stays.
    EXPECT_EQ(FormatStr(80), " 80");
    EXPECT_EQ(FormatStr(-2), "-2");
}

}  // namespace
}  // namespace hj
