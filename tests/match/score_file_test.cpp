// "HOPJIG.SCR": the bytes written and what is read back from damaged files.
#include "match/score_file.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace hj {
namespace {

using Tally = std::array<int16_t, 3>;

// Checks the text form of the three tallies in both directions. WriteScore puts each number in a
// zone of 14 characters with a leading blank or minus sign, and ReadScore accepts blanks, commas
// and line ends between numbers.
TEST(ScoreFile, WritesThreeNumbersInFourteenCharacterZones) {
    EXPECT_EQ(WriteScore({3, 12, 0}),
              " 3" + std::string(12, ' ') + " 12" + std::string(11, ' ') + " 0 \r\n");
    EXPECT_EQ(WriteScore({0, 0, 0}), " 0             0             0 \r\n");
    EXPECT_EQ(WriteScore({32767, -5, 1}), " 32767        -5             1 \r\n");
}

TEST(ScoreFile, ReadsWhatItCanAndStopsAtTheFirstError) {
    struct Case {
        std::string text;
        Tally tally;
    };
    const std::vector<Case> cases = {
        {" 3             12            0 \r\n", {3, 12, 0}},
        {"7", {7, 0, 0}},
        {"1,2,3\r\n", {1, 2, 3}},
        {"\r\n\r\n  4\r\n5 6", {4, 5, 6}},
        {"", {0, 0, 0}},
        {"5 x 9", {5, 0, 0}},
        {"1 2 40000", {1, 2, 0}},
        {"-3 2 1", {0, 2, 1}},  // no tally is below 0
        {"8,,9", {8, 0, 0}},
    };
    // Numbers before an error are kept and the rest come out as 0: 40000 does not fit in 16 bits,
    // so 1 and 2 remain. A negative number is no error; -3 becomes 0 and reading goes on.
    for (const Case& k : cases) {
        Tally tally{};
        ReadScore(k.text, tally);
        EXPECT_EQ(tally, k.tally) << '"' << k.text << '"';
    }
}

TEST(ScoreFile, WhatIsWrittenReadsBack) {
    // 32767 is the largest value the type holds.
    for (const Tally tally : {Tally{0, 0, 0}, Tally{1, 22, 333}, Tally{32767, 32767, 32767}}) {
        Tally read{};
        ReadScore(WriteScore(tally), read);
        EXPECT_EQ(read, tally);
    }
}

}  // namespace
}  // namespace hj
