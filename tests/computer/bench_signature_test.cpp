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

struct Signature {
    const char* name;
    int64_t evals;
    int value;
    Move best;
};

const Signature kLevel3Seed1[] = {
    {"one-plain-6x8", 6794, 0, {1, 1, 1, 2, 2}},
    {"one-rook-6x8", 27606, 0, {1, 1, 1, 5, 1}},
    {"one-queen-5x6", 148636, -34, {1, 1, 3, 4, 3}},
    {"two-plain-6x8", 120, -65, {1, 1, 4, 2, 3}},
    {"two-plain-capture-6x8", 223, -8124, {1, 1, 4, 2, 3}},
    {"two-rook-capture-6x6", 9244, -6096, {1, 1, 3, 1, 4}},
    {"two-queen-6x8", 86387, -2187, {1, 1, 4, 1, 3}},
    {"one-plain-4x4", 787, 0, {1, 1, 1, 2, 2}},
    {"one-queen-4x5", 23937, -14, {1, 1, 3, 2, 3}},
    {"two-plain-capture-5x5", 78, -5058, {1, 1, 3, 2, 4}},
    {"two-rook-4x6", 2942, -2083, {1, 1, 3, 1, 5}},
    {"two-queen-capture-6x6", 23788, -6116, {1, 1, 3, 1, 4}},
    {"one-plain-6x8-mid", 20311, 0, {1, 2, 2, 3, 2}},
    {"one-rook-6x8-mid", 3957, -938, {1, 1, 2, 4, 2}},
    {"one-queen-5x6-mid", 4632, -971, {1, 4, 5, 5, 4}},
    {"two-plain-capture-6x8-mid", 388, -8147, {1, 2, 1, 3, 2}},
    {"two-rook-capture-6x6-mid", 3694, -6107, {1, 1, 1, 2, 1}},
    {"two-queen-6x8-mid", 98939, -2223, {1, 1, 5, 1, 8}},
};
constexpr int64_t kTotal = 462463;

TEST(BenchSignature, Level3Seed1) {
    const std::vector<BenchPosition> suite = BenchSuite();
    ASSERT_EQ(suite.size(), std::size(kLevel3Seed1));
    int64_t total = 0;
    for (std::size_t i = 0; i < suite.size(); ++i) {
        const Signature& expected = kLevel3Seed1[i];
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(suite[i].Name, expected.name);
        const SearchState state = SearchBenchPosition(suite[i], 3, 1).State;
        EXPECT_EQ(state.Evals[0], expected.evals);
        EXPECT_EQ(state.Best[1], expected.value);
        EXPECT_EQ(state.BestMove, expected.best);
        total += state.Evals[0];
    }
    EXPECT_EQ(total, kTotal);
}

// The seven openings of the speed target searched by both searches.
TEST(BenchSignature, OpeningsAgreeWithTheGridSearch) {
    for (const BenchPosition& position : TargetOpenings()) {
        SCOPED_TRACE(position.Name);
        const SearchState fast = SearchBenchPosition(position, 1, 5).State;
        auto engine = std::make_unique<Engine>(position.Setup);
        Position board = position.Board;
        SeedRandom(engine->Random, 5);
        LoadPosition(*engine, board, position.SideToMove);
        SearchState reference;
        ClearSearch(reference);
        SearchMoveReference(*engine, reference, 1);
        EXPECT_EQ(fast.Evals, reference.Evals);
        EXPECT_EQ(fast.Best, reference.Best);
        EXPECT_EQ(fast.BestMove, reference.BestMove);
        EXPECT_EQ(fast.BestLine, reference.BestLine);
    }
}

}  // namespace
}  // namespace hj
