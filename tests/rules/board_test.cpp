// The small tests and utilities of the board model, the random generator and
// the move list's cap.
#include "rules/board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "rules/random.h"

namespace hj {
namespace {

// The sign of a code gives the side and its size the kind, while sizes from 100 to 999 carry a
// mark. Exactly 100 or -100 is a marked square without a piece, so it passes as empty and as
// marked; -101, 103 and 999 are marked but count neither as empty nor as a piece of either side.
// 1000 lies past the range and passes none of the tests.
TEST(Board, PieceAndSquareTests) {
    struct Case {
        int code;
        bool white, black, empty, marked;
    };
    const Case cases[] = {
        {0, false, false, true, false},    {-1, true, false, false, false},
        {-3, true, false, false, false},   {2, false, true, false, false},
        {100, false, false, true, true},   {-100, false, false, true, true},
        {-101, false, false, false, true}, {103, false, false, false, true},
        {999, false, false, false, true},  {1000, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(IsPieceOf(WHITE, c.code), c.white);
        EXPECT_EQ(IsPieceOf(BLACK, c.code), c.black);
        EXPECT_EQ(IsEmptyCode(c.code), c.empty);
        EXPECT_EQ(IsMarkedCode(c.code), c.marked);
    }
}

TEST(Board, OnBoardStartRowAndMidpoint) {
    for (int rows = kMinRows; rows <= kMaxRows; ++rows) {
        for (int cols = kMinCols; cols <= kMaxCols; ++cols) {
            RuleState rules;
            SetBoardSize(rules, rows, cols);
            EXPECT_TRUE(OnBoard(rules, 1, 1));
            EXPECT_TRUE(OnBoard(rules, rows, cols));
            EXPECT_FALSE(OnBoard(rules, 0, 1));
            EXPECT_FALSE(OnBoard(rules, 1, 0));
            EXPECT_FALSE(OnBoard(rules, rows + 1, 1));
            EXPECT_FALSE(OnBoard(rules, 1, cols + 1));
            EXPECT_EQ(StartRow(rules, WHITE), 1);
            EXPECT_EQ(StartRow(rules, BLACK), rows);
        }
    }
    EXPECT_EQ(Midpoint(3, 5), 4);
    EXPECT_EQ(Midpoint(5, 3), 4);
}

TEST(Board, PieceCodeAddsTheBaseValue) {
    RuleState rules;
    rules.BaseBoard[2][3] = 100;
    // The base is added to the kind before the sign is applied: -(2 + 100) = -102. Adding 100 to
    // -2 instead would give 98 and lose WHITE's sign.
    EXPECT_EQ(PieceCode(rules, -1, 2, 2, 3), -102);
    EXPECT_EQ(PieceCode(rules, +1, 1, 1, 1), 1);
}

TEST(Random, DrawsAndShufflesStayInRange) {
    RandomGen gen;
    SeedRandom(gen, 12345);
    for (int i = 0; i < 1000; ++i) {
        const double r = RandomDraw(gen);
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 1.0);
        const int n = 1 + i % 17;
        const int k = RandomInt(gen, n);
        EXPECT_GE(k, 1);
        EXPECT_LE(k, n);
    }
    for (int n = 1; n <= kShuffleMax; ++n) {
        ShuffleList list;
        Shuffle(gen, list, n);
        // Entry 0 of the list takes no part in the shuffle, hence the start at begin() + 1. Once
        // sorted, the n entries have to read 1 to n, which shows that none was lost or doubled.
        std::vector<int> seen(list.begin() + 1, list.begin() + 1 + n);
        std::sort(seen.begin(), seen.end());
        for (int i = 0; i < n; ++i) EXPECT_EQ(seen[i], i + 1) << "n " << n;
    }
}

TEST(Random, ShuffleDrawsTwicePerExchangeAndSkippingMatchesDrawing) {
    RandomGen a;
    RandomGen b;
    SeedRandom(a, 99);
    SeedRandom(b, 99);
    ShuffleList list;
    Shuffle(a, list, 13);
    // Thirteen exchanges at two draws each make 26.
    SkipDraws(b, 26);
    EXPECT_EQ(a.State, b.State);
    // This draw moves both generators on by one, so their states still agree for the one-entry
    // check below.
    EXPECT_EQ(NextDraw(a), NextDraw(b));
    // A one-entry shuffle changes nothing but draws two numbers.
    Shuffle(a, list, 1);
    EXPECT_EQ(list[1], 1);
    SkipDraws(b, 2);
    EXPECT_EQ(a.State, b.State);
}

// Shuffle and ShufflePlaces against the plain exchanges, from states of both
// parities (an odd state splits every exchange over two outputs).
TEST(Random, ShuffleAndItsPlacesMatchThePlainExchanges) {
    RandomGen seeds;
    SeedRandom(seeds, 2024);
    for (int trial = 0; trial < 400; ++trial) {
        const uint64_t state = (uint64_t{NextDraw(seeds)} << 24 | NextDraw(seeds)) + trial;
        for (int n = 1; n <= kShuffleMax; ++n) {
            // The plain exchanges, Shuffle and ShufflePlaces each get a generator with the same
            // starting state, so a difference can only come from how they use their draws.
            RandomGen plain{state};
            ShuffleList expected;
            for (int i = 0; i <= kShuffleMax; ++i) expected[i] = static_cast<int8_t>(i);
            for (int i = 0; i < n; ++i) {
                // Both places are drawn from the full range 1 to n on each turn, and two numbers
                // are spent even when a equals b and the swap changes nothing. A shuffle that
                // narrows its range as it goes would give other lists.
                const int a = RandomInt(plain, n);
                const int b = RandomInt(plain, n);
                std::swap(expected[a], expected[b]);
            }
            RandomGen shuffled{state};
            ShuffleList list;
            Shuffle(shuffled, list, n);
            RandomGen placed{state};
            ShuffleList places;
            ShufflePlaces(placed, places, n);
            for (int i = 1; i <= n; ++i) {
                ASSERT_EQ(list[i], expected[i]) << "state " << state << " n " << n << " i " << i;
                // The places are the inverse of the list: if the list reads 3, 1, 2, then
                // places[3] = 1, places[1] = 2 and places[2] = 3.
                ASSERT_EQ(places[expected[i]], i) << "state " << state << " n " << n << " i " << i;
            }
            EXPECT_EQ(shuffled.State, plain.State);
            EXPECT_EQ(placed.State, plain.State);
        }
    }
}

// Two lists' places made in one loop: the same lists and the same state after
// as two ShufflePlaces in turn, for every pair of sizes and both parities.
TEST(Random, TwoListsPlacesMatchTwoShufflePlaces) {
    RandomGen seeds;
    SeedRandom(seeds, 2025);
    for (int trial = 0; trial < 60; ++trial) {
        const uint64_t state = (uint64_t{NextDraw(seeds)} << 24 | NextDraw(seeds)) + trial;
        for (int n1 = 1; n1 <= kShuffleMax; ++n1) {
            for (int n2 = 1; n2 <= kShuffleMax; ++n2) {
                RandomGen apart{state};
                ShuffleList first;
                ShuffleList second;
                ShufflePlaces(apart, first, n1);
                ShufflePlaces(apart, second, n2);
                RandomGen together{state};
                ShuffleList firstTogether;
                ShuffleList secondTogether;
                // The second list has to take up the stream where the first one leaves it: with n1
                // = 2 and n2 = 3, draws 1 to 4 belong to the first list and 5 to 10 to the second.
                ShufflePlacesTwo(together, firstTogether, n1, secondTogether, n2);
                ASSERT_EQ(firstTogether, first) << "state " << state << " n " << n1 << "," << n2;
                ASSERT_EQ(secondTogether, second) << "state " << state << " n " << n1 << "," << n2;
                ASSERT_EQ(together.State, apart.State);
            }
        }
    }
}

TEST(Random, SameSeedSameStream) {
    RandomGen a;
    RandomGen b;
    SeedRandom(a, 7);
    SeedRandom(b, 7);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(RandomInt(a, 17), RandomInt(b, 17));
    SeedRandom(b, 8);
    int same = 0;
    // With 1000 possible values, 50 pairs from unrelated streams agree 0.05 times on average, so
    // the limit of 5 leaves ample room for chance.
    for (int i = 0; i < 50; ++i) same += RandomInt(a, 1000) == RandomInt(b, 1000);
    EXPECT_LT(same, 5);
}

TEST(MoveList, CountStopsAt300AndTheLastEntryIsOverwritten) {
    MoveList list;
    for (int i = 0; i < 305; ++i) AddMove(list, 1, 1, 2, i % 8 + 1);
    EXPECT_EQ(list.Count, kMaxMoves);
    // Entries count from 1, so i = 299 first fills entry 300 and i = 300 to 304 replace it in
    // turn; the last leaves column 304 % 8 + 1 = 1. Entry 299 still holds i = 298 with column 3.
    EXPECT_EQ(list.Entries[kMaxMoves], (Move{1, 1, 1, 2, 304 % 8 + 1}));
    EXPECT_EQ(list.Entries[kMaxMoves - 1], (Move{1, 1, 1, 2, 298 % 8 + 1}));
}

}  // namespace
}  // namespace hj
