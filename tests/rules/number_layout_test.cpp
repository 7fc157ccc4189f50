// The number layout of the data files: numbers written and read back. Built
// twice: with the standard library's <charconv> and with the C library's
// conversions that the web build uses.
#include "rules/number_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace hj {
namespace {

TEST(NumberLayout, Formats) {
    struct Case {
        std::string got, expected;
    };
    const Case cases[] = {
        {FormatInteger(0), " 0 "},
        {FormatInteger(5), " 5 "},
        {FormatInteger(-12), "-12 "},
        {FormatInteger(32767), " 32767 "},
        {FormatInteger(-32768), "-32768 "},
        {FormatFlag(true), "-1 "},
        {FormatFlag(false), " 0 "},
        {FormatDouble(0.5), " .5 "},
        {FormatDouble(83.5), " 83.5 "},
        {FormatDouble(0), " 0 "},
        {FormatDouble(12), " 12 "},
        {FormatDouble(-0.25), "-.25 "},
        {FormatDouble(0.1), " .1 "},
        {FormatDouble(1234567.125), " 1234567.125 "},
        {FormatDouble(86399.9), " 86399.9 "},
        {FormatDouble(1e17), " 1D+17 "},
        {FormatSingle(0.1f), " .1 "},
        {FormatSingle(2.5f), " 2.5 "},
        {FormatSingle(9.9f), " 9.9 "},
        {FormatSingle(1234567.0f), " 1234567 "},
        {FormatSingle(12345678.0f), " 1.234568E+07 "},
        {FormatSingle(0.000012f), " 1.2E-05 "},
        {FormatSingle(0.05f), " .05 "},
        {FormatDouble(0.005), " 5D-03 "},
        {FormatDouble(1.0 / 3), " .3333333333333333 "},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(NumberLayout, ItemAndGridLines) {
    // The score file's example: 3 ties, 12 WHITE wins, 0 BLACK wins.
    EXPECT_EQ(ItemLine().Add(FormatInteger(3)).Add(FormatInteger(12)).Add(FormatInteger(0)).Text(),
              " 3 " + std::string(11, ' ') + " 12 " + std::string(10, ' ') + " 0 \r\n");
    // A number filling its zone is followed at once by the next zone's number.
    EXPECT_EQ(ItemLine().Add(" 1234567.12345 ").Add(FormatInteger(1)).Text(),
              " 1234567.12345 " + std::string(13, ' ') + " 1 \r\n");
    EXPECT_EQ(ItemLine().Add(" 123456789012 ").Add(FormatInteger(1)).Text(),
              " 123456789012  1 \r\n");
    // Grid lines have no padding: cells 0, -1, 0.
    EXPECT_EQ(FormatInteger(0) + FormatInteger(-1) + FormatInteger(0), " 0 -1  0 ");
}

TEST(NumberLayout, ReadingSeparatorsAndErrors) {
    NumberReader in("\r\n  7,-3  ,\r\n2.6 1E2 .5D1 12");
    int16_t a = 0, b = 0, c = 0, d = 0, e = 0;
    float f = 0;
    EXPECT_TRUE(in.ReadInteger(a) && in.ReadInteger(b) && in.ReadInteger(c) && in.ReadInteger(d) &&
                in.ReadInteger(e) && in.ReadSingle(f));
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, -3);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(d, 100);
    EXPECT_EQ(e, 5);
    EXPECT_EQ(f, 12.0f);
    EXPECT_FALSE(in.ReadInteger(a));  // end of the text
    EXPECT_EQ(a, 7);

    struct Bad {
        const char* text;
    };
    for (const Bad& bad :
         {Bad{"x1"}, Bad{"1.2.3"}, Bad{"40000"}, Bad{",5"}, Bad{"-"}, Bad{"1E"}, Bad{"\x1a 5"}}) {
        NumberReader reader(bad.text);
        int16_t v = 9;
        EXPECT_FALSE(reader.ReadInteger(v)) << bad.text;
        EXPECT_EQ(v, 9);
        EXPECT_FALSE(reader.ReadInteger(v)) << "stays stopped";
    }
    NumberReader twoCommas("1,,2");
    EXPECT_TRUE(twoCommas.ReadInteger(a));
    EXPECT_FALSE(twoCommas.ReadInteger(a));
    bool flag = false;
    NumberReader flags("5 0");
    EXPECT_TRUE(flags.ReadFlag(flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(flags.ReadFlag(flag));
    EXPECT_FALSE(flag);
}

// Every value written reads back as the same value: the shortest digits are
// enough, whichever conversions wrote them.
TEST(NumberLayout, WrittenNumbersReadBackTheSame) {
    const double doubles[] = {0.1, 1.0 / 3, 2.0 / 3, 86399.99, 0.007, 123456.789, 1e-5, 5e15};
    for (const double value : doubles) {
        const std::string text = FormatDouble(value);
        NumberReader in(text);
        double read = 0;
        ASSERT_TRUE(in.ReadDouble(read)) << text;
        EXPECT_EQ(read, value) << text;
    }
    // Single precision keeps 7 digits: values that need no more.
    const float singles[] = {0.1f, 9.9f, 0.3f, 4.2f, 0.05f, 1234.567f};
    for (const float value : singles) {
        const std::string text = FormatSingle(value);
        NumberReader in(text);
        float read = 0;
        ASSERT_TRUE(in.ReadSingle(read)) << text;
        EXPECT_EQ(read, value) << text;
    }
    // Out of range: refused, the target unchanged.
    NumberReader huge("1D400");
    double target = 7;
    EXPECT_FALSE(huge.ReadDouble(target));
    EXPECT_EQ(target, 7);
}

}  // namespace
}  // namespace hj
