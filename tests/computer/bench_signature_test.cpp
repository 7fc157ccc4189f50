// The engine's signature: the bench suite searched at level 3 with seed 1.
// A change that should not alter the search leaves every figure unchanged;
// one that alters it must update them here, on purpose.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_suite.h"
#include "computer/search.h"
#include "rules/make_move.h"

namespace hj {
namespace {

// Bench positions are searched with a fixed level and seed, and the outcome is compared exactly,
// first with a stored table and then with the reference search. A row holds what must come out of
// one position: the number of evaluations, the root value and the best move. The figures depend on
// the random draws as well as on the search, so a change in the order or number of draws can alter
// them too.
struct Signature {
    const char* name;
    int64_t evals;
    int value;
    Move best;
};

// Rows are matched to BenchSuite by index, so they must stand in the suite's order; the name check
// shows when the two have slipped apart.
const Signature kLevel3Seed1[] = {
    {"one-plain-6x8", 4029, 0, {1, 1, 1, 2, 2}},
    {"one-rook-6x8", 24547, 0, {1, 1, 1, 5, 1}},
    {"one-queen-5x6", 144084, -34, {1, 1, 3, 4, 3}},
    {"two-plain-6x8", 111, -65, {1, 1, 4, 2, 3}},
    {"two-plain-capture-6x8", 193, -8124, {1, 1, 4, 2, 3}},
    {"two-rook-capture-6x6", 7736, -6096, {1, 1, 3, 1, 4}},
    {"two-queen-6x8", 42468, -2187, {1, 1, 4, 1, 6}},
    {"one-plain-4x4", 958, 0, {1, 1, 1, 2, 2}},
    {"one-queen-4x5", 22519, -14, {1, 1, 3, 2, 3}},
    {"two-plain-capture-5x5", 82, -5058, {1, 1, 3, 2, 2}},
    {"two-rook-4x6", 1763, -2083, {1, 1, 3, 1, 5}},
    {"two-queen-capture-6x6", 46386, -6116, {1, 1, 3, 1, 4}},
    {"one-plain-6x8-mid", 21365, 0, {1, 2, 2, 3, 2}},
    {"one-rook-6x8-mid", 3477, -938, {1, 1, 1, 4, 1}},
    {"one-queen-5x6-mid", 5146, -971, {1, 4, 5, 5, 4}},
    {"two-plain-capture-6x8-mid", 359, -8147, {1, 2, 1, 3, 2}},
    {"two-rook-capture-6x6-mid", 19260, -6119, {1, 1, 6, 1, 5}},
    {"two-queen-6x8-mid", 66111, -2223, {1, 1, 4, 1, 1}},
};
// The sum of the evals column above, from 4029 down to 66111. It has to be changed together with
// the rows.
constexpr int64_t kTotal = 410594;

TEST(BenchSignature, Level3Seed1) {
    const std::vector<BenchPosition> suite = BenchSuite();
    // Stops before the loop could index past the table when the suite has grown.
    ASSERT_EQ(suite.size(), std::size(kLevel3Seed1));
    int64_t total = 0;
    for (std::size_t i = 0; i < suite.size(); ++i) {
        const Signature& expected = kLevel3Seed1[i];
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(suite[i].Name, expected.name);
        const SearchState state = SearchBenchPosition(suite[i], 3, 1).State;
        EXPECT_EQ(state.Evals[0], expected.evals);
        // Index 1 is the root ply, so this is the value of the position searched.
        EXPECT_EQ(state.Best[1], expected.value);
        EXPECT_EQ(state.BestMove, expected.best);
        total += state.Evals[0];
    }
    EXPECT_EQ(total, kTotal);
}

// The bench's seven large-board openings searched by both searches.
TEST(BenchSignature, OpeningsAgreeWithTheGridSearch) {
    for (const BenchPosition& position : TargetOpenings()) {
        SCOPED_TRACE(position.Name);
        const SearchState fast = SearchBenchPosition(position, 1, 5).State;
        auto play = std::make_unique<PlayState>(position.Setup);
        Position board = position.Board;
        // Move generation draws from this generator, so it must start from the same seed 5 that
        // the fast search was given; otherwise the move order, and with it the counts and lines,
        // could differ.
        SeedRandom(play->Random, 5);
        LoadPosition(*play, board, position.SideToMove);
        SearchState reference;
        // The search state is cleared before use, because the arrays are compared whole below.
        ClearSearch(reference);
        SearchMoveReference(*play, reference, 1);
        // Evaluation counts are compared along with the results: the same best move reached
        // through a different tree still fails.
        EXPECT_EQ(fast.Evals, reference.Evals);
        EXPECT_EQ(fast.Best, reference.Best);
        EXPECT_EQ(fast.BestMove, reference.BestMove);
        EXPECT_EQ(fast.BestLine, reference.BestLine);
    }
}

}  // namespace
}  // namespace hj
