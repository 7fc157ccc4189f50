// Move-path counts of every variant's opening on 6 x 8, WHITE to move.
// Duplicated two-square moves of the lone rook or queen count twice.
#include "computer/perft.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "bench_suite.h"
#include "rules/make_move.h"

namespace hj {
namespace {

struct PerftCase {
    const char* name;
    Variant variant;
    std::array<int64_t, 4> counts;  // depth 1..4
};

const PerftCase kOpenings[] = {
    {"ONE plain", {6, 8, false, false, false, false}, {22, 484, 11528, 274576}},
    {"ONE rook", {6, 8, false, true, false, false}, {32, 944, 33156, 1099976}},
    {"ONE queen", {6, 8, false, false, true, false}, {76, 5440, 387280, 26167790}},
    {"TWO plain", {6, 8, true, false, false, false}, {2, 14, 56, 344}},
    {"TWO plain capture", {6, 8, true, false, false, true}, {2, 14, 56, 433}},
    {"TWO rook", {6, 8, true, true, false, false}, {11, 419, 4313, 181563}},
    {"TWO rook capture", {6, 8, true, true, false, true}, {14, 534, 7036, 295100}},
    {"TWO queen", {6, 8, true, false, true, false}, {18, 1532, 24982, 2052006}},
    {"TWO queen capture", {6, 8, true, false, true, true}, {23, 1958, 41599, 3411443}},
};

TEST(Perft, OpeningsOfEveryVariant) {
    for (const PerftCase& c : kOpenings) {
        SCOPED_TRACE(c.name);
        Position board;
        auto play = std::make_unique<PlayState>(NewGameEngine(c.variant, board));
        for (int depth = 1; depth <= 4; ++depth) {
            LoadPosition(*play, board, WHITE);
            EXPECT_EQ(Perft(*play, depth), c.counts[depth - 1]) << "depth " << depth;
        }
        // The grid generator and MakeMove give the same counts.
        const int referenceDepth = c.variant.Rook || c.variant.Queen ? 2 : 3;
        LoadPosition(*play, board, WHITE);
        EXPECT_EQ(PerftReference(*play, referenceDepth), c.counts[referenceDepth - 1]);
    }
}

}  // namespace
}  // namespace hj
