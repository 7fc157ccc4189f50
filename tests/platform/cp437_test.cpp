/*
 * Checks the conversions between code page 437 bytes and Unicode in both directions, and the
 * encoding of the glyphs as UTF-8. A table of landmark codes pins single glyphs, and a sweep over
 * the codes from 1 to 255 shows that the two directions agree.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace hj {
namespace {

TEST(Cp437Test, ControlRangeAndLandmarks) {
    struct Case {
        int code;
        char32_t glyph;
    };
    const Case cases[] = {
        {0, U' '},        {1, U'\u263A'},   {2, U'\u263B'},   {3, U'\u2665'},   {4, U'\u2666'},
        {5, U'\u2663'},   {6, U'\u2660'},   {7, U'\u2022'},   {8, U'\u25D8'},   {9, U'\u25CB'},
        {10, U'\u25D9'},  {13, U'\u266A'},  {15, U'\u263C'},  {16, U'\u25BA'},  {17, U'\u25C4'},
        {24, U'\u2191'},  {27, U'\u2190'},  {31, U'\u25BC'},  {32, U' '},       {65, U'A'},
        {126, U'~'},      {127, U'\u2302'}, {128, U'\u00C7'}, {176, U'\u2591'}, {177, U'\u2592'},
        {178, U'\u2593'}, {179, U'\u2502'}, {196, U'\u2500'}, {219, U'\u2588'}, {224, U'\u03B1'},
        {240, U'\u2261'}, {254, U'\u25A0'}, {255, U'\u00A0'},
    };
    for (const Case c : cases) {
        EXPECT_EQ(Cp437ToUnicode(static_cast<std::uint8_t>(c.code)), c.glyph) << "code " << c.code;
    }
}

// Code 0 stays out of the sweep because it shows as a space, the glyph of code 32, so it could be
// neither distinct nor mapped back.
TEST(Cp437Test, CodesOneTo255HaveDistinctGlyphsThatMapBack) {
    std::set<char32_t> seen;
    for (int code = 1; code < 256; ++code) {
        const char32_t glyph = Cp437ToUnicode(static_cast<std::uint8_t>(code));
        EXPECT_TRUE(seen.insert(glyph).second) << "code " << code;
        EXPECT_EQ(UnicodeToCp437(glyph), code);
    }
    EXPECT_EQ(UnicodeToCp437(U'\u20AC'), -1);  // the euro sign is not in the set
}

TEST(Cp437Test, Utf8) {
    EXPECT_EQ(Cp437ToUtf8("A\x01\xDB"), "A\u263A\u2588");
    std::string out;
    AppendUtf8(out, U'\u00E9');
    // A code point above U+FFFF takes four bytes in UTF-8, while U+00E9 takes two.
    AppendUtf8(out, U'\U0001F600');
    EXPECT_EQ(out, "\u00E9\U0001F600");
}

}  // namespace
}  // namespace hj
