// The bound the node above the leaves uses to leave a leaf unevaluated must
// never be below the leaf's value: on random positions of every variant, for
// every move of every piece of the side to move.
#include <gtest/gtest.h>

#include <string>

#include "bench_suite.h"
#include "computer/fast/fast_kernel.h"
#include "computer/fast/fast_leaf.h"
#include "computer/fast/fast_moves.h"
#include "computer/fast/fast_setup.h"
#include "random_cases.h"
#include "rules/make_move.h"
#include "rules/moves.h"

namespace hj {
namespace {

// For a position, each target square of each piece is tried: the move is made on a copy, the leaf
// is evaluated, and its value is compared with the bound worked out without making the move.
// CheckPosition loads the position and picks the kernel, CheckBounds does the comparison, and the
// two tests supply positions from random cases and from random games. The counters add up over the
// positions checked, so a test can tell whether the bounds were ever low enough to matter.
struct BoundCheck {
    int Leaves = 0;
    int Proven = 0;  // leaves with a bound below kWon
};

template <typename K, int Side>
void CheckBounds(const fast::FastRules& rules, const fast::FastPly& ply, BoundCheck& check) {
    // Kernels without a bound are skipped at compile time, so such a position adds nothing to the
    // counters.
    if constexpr (fast::LeafBounds<K, Side>::kMade) {
        const fast::Bits empty = fast::EmptySquares(rules, ply);
        // Built once from the position before the move and then asked about each from and to
        // square, as a search node would use it.
        fast::LeafBounds<K, Side> bounds(rules, ply, empty);
        // Clearing the lowest set bit moves on to the next piece, as binary 1100 becomes 1000, and
        // the loop ends at zero. The targets are walked the same way.
        for (fast::Bits pieces = fast::ExaminedPieces(rules, ply, Side); pieces;
             pieces &= pieces - 1) {
            const int from = fast::LowestSquare(pieces);
            for (fast::Bits targets = fast::GroupTargets<K, Side>(rules, ply, from, 1, empty);
                 targets; targets &= targets - 1) {
                const int to = fast::LowestSquare(targets);
                fast::FastPly child = ply;
                fast::MakeMoveOf<K, Side>(rules, child, from, to);
                std::array<int16_t, 3> counts{};
                // After the move the opponent is to move and the leaf is scored for that side, so
                // the sign is turned to compare it with a bound for the moving side.
                const int value = -fast::LeafValue(rules, child, Opponent(Side), counts);
                const int bound = bounds.Of(from, to);
                ++check.Leaves;
                // A bound of kWon cannot be beaten by a leaf value and so says nothing; lower
                // bounds are counted as the ones that really test something.
                check.Proven += bound < kWon;
                ASSERT_GE(bound, value) << "move " << from << "->" << to;
            }
        }
    }
}

void CheckPosition(PlayState& play, Position& board, int side, BoundCheck& check) {
    LoadPosition(play, board, side);
    const fast::FastRules rules = fast::MakeFastRules(play.Rules);
    const fast::FastPly ply = fast::LoadFastPly(rules, play.PlyBoard[0]);
    // The rules are known at run time, but CheckBounds needs the kernel and the side as template
    // arguments. The kernel's type is taken from the object handed in, and the branches below fix
    // the side.
    fast::WithKernel(rules, [&](auto kernel) {
        using K = decltype(kernel);
        if (side == WHITE) {
            CheckBounds<K, WHITE>(rules, ply, check);
        } else {
            CheckBounds<K, BLACK>(rules, ply, check);
        }
    });
}

TEST(LeafBounds, NeverBelowTheLeafOnRandomPositions) {
    RandomGen gen;
    SeedRandom(gen, 91);
    BoundCheck check;
    for (int n = 0; n < 3000; ++n) {
        test::RandomCase c = test::MakeRandomCase(gen);
        SCOPED_TRACE(c.Name + " case " + std::to_string(n));
        CheckPosition(*c.Setup, c.Board, c.Side, check);
        // An ASSERT returns from its own function alone, so the failure has to be asked for here
        // to stop the remaining cases.
        if (testing::Test::HasFatalFailure()) return;
    }
    // Without this the test could pass with bounds that are all kWon.
    EXPECT_GT(check.Proven, 0);
}

// The full-size boards, every position of random games from the opening.
TEST(LeafBounds, NeverBelowTheLeafInRandomGames) {
    const Variant variants[] = {
        {6, 8, true, false, false, false},  {6, 8, true, true, false, false},
        {6, 8, true, false, true, false},   {6, 8, true, false, true, true},
        {6, 8, false, false, false, false}, {6, 8, false, true, false, false},
        {5, 6, false, false, true, false},
    };
    RandomGen gen;
    SeedRandom(gen, 92);
    // Taken by reference, because the trace text works out the variant's index from its address in
    // the array.
    for (const Variant& variant : variants) {
        BoundCheck check;
        test::VisitRandomGames(
            variant, gen, 40, 60,
            [&](PlayState& play, Position& board, int side, const std::string& trace) {
                SCOPED_TRACE("variant " + std::to_string(&variant - variants) + " " + trace);
                CheckPosition(play, board, side, check);
                // Turns false after a fatal failure, to tell the walk through the games that there
                // is no point in going on.
                return !testing::Test::HasFatalFailure();
            });
        if (testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace hj
