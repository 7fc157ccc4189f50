// The lone piece's leaves valued from its leaf parent (LoneLeaves) must give
// the value and both move counts of the made leaf, seen from either side, for
// every move of both passes, captures included.
#include <gtest/gtest.h>

#include <string>

#include "bench_suite.h"
#include "computer/fast/fast_leaf.h"
#include "computer/fast/fast_leaf_parent.h"
#include "computer/fast/fast_moves.h"
#include "computer/fast/fast_setup.h"
#include "random_cases.h"
#include "rules/make_move.h"
#include "rules/moves.h"

namespace hj {
namespace {

// Returns the number of leaves checked.
template <typename K>
int CheckLoneLeaves(const fast::FastRules& rules, const fast::FastPly& ply) {
    // CheckPosition lets only rule set TWO through, so WHITE's set holds the lone piece. An empty
    // set returns first, because LowestSquare would have no square to name.
    const fast::Bits lone = fast::ExaminedPieces(rules, ply, WHITE);
    if (!lone) return 0;
    const int from = fast::LowestSquare(lone);
    const fast::Bits empty = fast::EmptySquares(rules, ply);
    // Built once from the parent and asked about every target below, so ply must keep the position
    // before the move.
    const fast::LoneLeaves<K> leaves(rules, ply, from, empty);
    int checked = 0;
    // Pass 2 runs only with captures; without them pass 1 covers every move.
    for (int pass = 1; pass <= (rules.Capture ? 2 : 1); ++pass) {
        // Clearing the lowest set bit drops the square just tested: 12 becomes 8, then 0, which
        // ends the loop.
        for (fast::Bits targets = fast::GroupTargets<K, WHITE>(rules, ply, from, pass, empty);
             targets; targets &= targets - 1) {
            const int to = fast::LowestSquare(targets);
            // Each move is made on a fresh copy; made on ply itself, the moves would pile up.
            fast::FastPly child = ply;
            fast::MakeMoveOf<K, WHITE>(rules, child, from, to);
            for (int side = WHITE; side <= BLACK; ++side) {
                // Zeroed anew for each side, so counts left from the other side cannot hide a
                // difference.
                std::array<int16_t, 3> expected{};
                std::array<int16_t, 3> counts{};
                const int value = fast::LeafValue(rules, child, side, expected);
                EXPECT_EQ(leaves.Value(to, side, counts), value)
                    << "move " << from << "->" << to << " side " << side;
                EXPECT_EQ(counts, expected) << "move " << from << "->" << to;
                ++checked;
            }
        }
    }
    return checked;
}

// Returns 0 under rule set ONE, which has no lone piece. Otherwise WithKernel hands the lambda a
// kernel object chosen by the rules, and only its type is used, as the template argument of
// CheckLoneLeaves.
int CheckPosition(PlayState& play, Position& board) {
    LoadPosition(play, board, WHITE);
    const fast::FastRules rules = fast::MakeFastRules(play.Rules);
    if (!rules.RuleTwo) return 0;
    const fast::FastPly ply = fast::LoadFastPly(rules, play.PlyBoard[0]);
    return fast::WithKernel(
        rules, [&](auto kernel) { return CheckLoneLeaves<decltype(kernel)>(rules, ply); });
}

TEST(LoneLeaves, TheMadeLeafOnRandomPositions) {
    RandomGen gen;
    SeedRandom(gen, 93);
    int checked = 0;
    for (int n = 0; n < 3000; ++n) {
        test::RandomCase c = test::MakeRandomCase(gen);
        SCOPED_TRACE(c.Name + " case " + std::to_string(n));
        checked += CheckPosition(*c.Setup, c.Board);
        if (testing::Test::HasFailure()) return;
    }
    // Cases of rule set ONE add nothing, so this makes sure that the test compared something.
    EXPECT_GT(checked, 0);
}

// The full-size boards of rule set TWO, every position of random games from
// the opening, where sieges and captures happen.
TEST(LoneLeaves, TheMadeLeafInRandomGames) {
    // The fields are rows, columns, RuleTwo, Rook, Queen and Capture: plain, rook and queen, each
    // with and without captures.
    const Variant variants[] = {
        {6, 8, true, false, false, false}, {6, 8, true, true, false, false},
        {6, 8, true, false, true, false},  {6, 8, true, false, true, true},
        {6, 8, true, true, false, true},   {6, 8, true, false, false, true},
    };
    RandomGen gen;
    SeedRandom(gen, 94);
    for (const Variant& variant : variants) {
        int checked = 0;
        test::VisitRandomGames(
            variant, gen, 40, 60,
            [&](PlayState& play, Position& board, int side, const std::string& trace) {
                SCOPED_TRACE("variant " + std::to_string(&variant - variants) + " " + trace);
                // WHITE opens and the sides alternate, so at most 30 of a game's 60 plies are
                // checked.
                if (side == WHITE) checked += CheckPosition(play, board);
                return !testing::Test::HasFailure();
            });
        if (testing::Test::HasFailure()) return;
        EXPECT_GT(checked, 0) << "variant " << &variant - variants;
    }
}

}  // namespace
}  // namespace hj
