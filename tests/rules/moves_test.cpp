// Legality and generation: the worked cases of both rule sets and options,
// and the generator's order and its duplicated two-square moves.
#include "rules/moves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "board_text.h"

namespace hj {
namespace {

using test::MakeSetup;
using test::Options;

using Squares = std::set<std::pair<int, int>>;

// Every legal destination of the piece at (r, c), by trying every square.
Squares Destinations(const PlayState& play, int side, int r, int c) {
    Squares out;
    // The loops start at 0 and run one past the largest size, so a move accepted off the board
    // would turn up in the set and fail the comparison.
    for (int tr = 0; tr <= kMaxRows + 1; ++tr) {
        for (int tc = 0; tc <= kMaxCols + 1; ++tc) {
            if (IsLegalMove(play, 1, side, r, c, tr, tc)) out.insert({tr, tc});
        }
    }
    return out;
}

struct DestinationCase {
    const char* name;
    int rows, cols;
    Options options;
    std::vector<std::string> board;
    int side, r, c;
    Squares expected;
};

TEST(IsLegalMove, WorkedCases) {
    // The flags are given in the order rule set TWO, rook, queen, capture.
    const Options one{};
    const Options two{true};
    const Options twoCapture{true, false, false, true};
    const Options twoRookCapture{true, true, false, true};
    const Options oneRook{false, true};
    // In the plain capture case BLACK stands on (4,3) and (4,4): the diagonal jump over (4,4)
    // reaches (5,5), while a straight jump over (4,3) to (5,3) is refused. In the last case the
    // rook on (2,1) is stopped by BLACK on (2,4) and (4,1). The empty (1,1) behind it is missing
    // from its set too, since a piece of rule set ONE does not go back towards its start row; the
    // lone rook of rule set TWO does, and slides from (3,3) to (1,3).
    const DestinationCase cases[] = {
        {"plain piece on an empty 6x6 board: forwards and sideways, one square",
         6,
         6,
         one,
         {"", "..W"},
         WHITE,
         2,
         3,
         {{2, 2}, {2, 4}, {3, 2}, {3, 3}, {3, 4}}},
        {"a piece on its goal row no longer moves",
         6,
         6,
         one,
         {"", "", "", "", "", "..W"},
         WHITE,
         6,
         3,
         {}},
        {"BLACK moves towards row 1",
         6,
         6,
         one,
         {"", "", "", "..B"},
         BLACK,
         4,
         3,
         {{4, 2}, {4, 4}, {3, 2}, {3, 3}, {3, 4}}},
        {"rule two: BLACK only diagonally forwards",
         6,
         6,
         two,
         {"", "", "", "..B"},
         BLACK,
         4,
         3,
         {{3, 2}, {3, 4}}},
        {"rule two: a BLACK piece on row 1 has no move", 6, 6, two, {"..B"}, BLACK, 1, 3, {}},
        {"rule two: the lone piece steps to the empty diagonal neighbours",
         6,
         6,
         two,
         {"", "", "..W", "...B"},
         WHITE,
         3,
         3,
         {{2, 2}, {2, 4}, {4, 2}}},
        {"capture: diagonal jump over BLACK, no orthogonal jump, no two-square step",
         6,
         6,
         twoCapture,
         {"", "", "..W", "..BB"},
         WHITE,
         3,
         3,
         {{2, 2}, {2, 4}, {4, 2}, {5, 5}}},
        {"capture with rooks: a diagonal jump besides the slides",
         6,
         6,
         twoRookCapture,
         {"", "", "..W", "...B", "", ""},
         WHITE,
         3,
         3,
         {{1, 3}, {2, 3}, {4, 3}, {5, 3}, {6, 3}, {3, 1}, {3, 2}, {3, 4}, {3, 5}, {3, 6}, {5, 5}}},
        {"rook slide stops before a piece and never lands on one",
         6,
         6,
         oneRook,
         {"", "W..B", "", "B"},
         WHITE,
         2,
         1,
         {{2, 2}, {2, 3}, {3, 1}}},
    };
    for (const DestinationCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto setup = MakeSetup(c.rows, c.cols, c.options, {}, c.side);
        setup.position = test::BoardFromText(setup->Rules, {});
        int r = 1;
        for (const std::string& row : c.board) {
            for (int col = 1; col <= static_cast<int>(row.size()); ++col) {
                // PieceKind differs with the options, 1 for plain pieces and 2 for rooks, so the
                // codes are taken from the rules rather than written as 1 and -1.
                if (row[col - 1] == 'W') setup.position[r][col] = -setup->Rules.PieceKind;
                if (row[col - 1] == 'B') setup.position[r][col] = setup->Rules.PieceKind;
            }
            ++r;
        }
        // IsLegalMove reads the ply board, so the position has to be loaded after the last piece
        // is placed.
        PreparePlies(*setup, setup.position, c.side);
        EXPECT_EQ(Destinations(*setup, c.side, c.r, c.c), c.expected);
    }
}

TEST(IsLegalMove, RefusesWrongPiecesAndSquares) {
    auto setup = MakeSetup(6, 6, {}, {"W", "B"});
    EXPECT_FALSE(IsLegalMove(*setup, 1, BLACK, 1, 1, 2, 2));  // not BLACK's piece
    EXPECT_FALSE(IsLegalMove(*setup, 1, WHITE, 1, 2, 2, 2));  // empty origin
    EXPECT_FALSE(IsLegalMove(*setup, 1, WHITE, 1, 1, 2, 1));  // occupied destination
    EXPECT_FALSE(IsLegalMove(*setup, 1, WHITE, 1, 1, 1, 0));  // off the board
    EXPECT_FALSE(IsLegalMove(*setup, 1, WHITE, 1, 1, 1, 1));  // no move
    // The same piece does have a legal move, which shows that the refusals above do not come from
    // a setup in which nothing may move.
    EXPECT_TRUE(IsLegalMove(*setup, 1, WHITE, 1, 1, 2, 2));
}

TEST(GenerateMoves, ListsEveryLegalMoveOnceAndCountsMatch) {
    auto setup = MakeSetup(6, 8, {}, {"WW.W", "..W", "", "B", "", "BBBBBBBB"});
    for (int side = WHITE; side <= BLACK; ++side) {
        // GenerateMoves is given no side and reads it from PlySide of the ply. The second round
        // also shows that the list is started afresh, as a leftover WHITE move would not be legal
        // for BLACK.
        setup->PlySide[1] = static_cast<int16_t>(side);
        GenerateMoves(*setup, 1);
        const MoveList& list = setup->MoveLists[1];
        std::set<std::pair<std::pair<int, int>, std::pair<int, int>>> listed;
        for (int i = 1; i <= list.Count; ++i) {
            const Move& m = list.Entries[i];
            EXPECT_EQ(m.Kind, 1);
            EXPECT_TRUE(IsLegalMove(*setup, 1, side, m.FromRow, m.FromCol, m.ToRow, m.ToCol));
            listed.insert({{m.FromRow, m.FromCol}, {m.ToRow, m.ToCol}});
        }
        EXPECT_EQ(static_cast<int>(listed.size()), list.Count) << "no duplicates in one pass";
        const RandomGen before = setup->Random;
        EXPECT_EQ(CountMoves(*setup, 1, side), list.Count);
        EXPECT_EQ(setup->Random.State, before.State) << "counting draws nothing";
    }
}

TEST(GenerateMoves, NoPieceThatCanMoveGivesAnEmptyList) {
    // WHITE's pieces fill row 4, their goal row on this board, where a piece no longer moves.
    auto setup = MakeSetup(4, 4, {}, {"", "", "", "WWWW"});
    GenerateMoves(*setup, 1);
    EXPECT_EQ(setup->MoveLists[1].Count, 0);
}

// Scan mode: rows in the order of the first shuffle, within a row the columns
// in the order of the second, the same second order for every row.
TEST(GenerateMoves, ScanModeOrderFollowsTheTwoShuffles) {
    auto setup = MakeSetup(5, 6, {false, false, true}, {"", "", "..W"});
    // The copy is taken before GenerateMoves draws, so that the test can repeat the same two
    // shuffles from the same state.
    RandomGen copy = setup->Random;
    ShuffleList a;
    ShuffleList b;
    // There is one entry per offset: rows need -5 to 5, which is 11 values, and columns -6 to 6,
    // which is 13. The row shuffle has to be drawn first, or both lists would come from the wrong
    // part of the stream.
    Shuffle(copy, a, 2 * 5 + 1);
    Shuffle(copy, b, 2 * 6 + 1);
    std::vector<Move> expected;
    for (int i = 1; i <= 11; ++i) {
        for (int j = 1; j <= 13; ++j) {
            // Subtracting 6 and 7 centres the entries on the queen at (3,3): a[i] = 7 gives row 4,
            // while a[i] = 1 gives row -2, which IsLegalMove turns down.
            const int tr = 3 + a[i] - 6;
            const int tc = 3 + b[j] - 7;
            if (IsLegalMove(*setup, 1, WHITE, 3, 3, tr, tc)) {
                expected.push_back(
                    Move{1, 3, 3, static_cast<int16_t>(tr), static_cast<int16_t>(tc)});
            }
        }
    }
    GenerateMoves(*setup, 1);
    const MoveList& list = setup->MoveLists[1];
    ASSERT_EQ(list.Count, static_cast<int>(expected.size()));
    for (int i = 1; i <= list.Count; ++i) EXPECT_EQ(list.Entries[i], expected[i - 1]);
    // Equal states mean that the generator drew for just these two shuffles, 2 * 11 + 2 * 13 = 48
    // numbers, however many squares it tried.
    EXPECT_EQ(setup->Random.State, copy.State);
}

// With the capture option the lone rook or queen finds each legal two-square
// move in both passes: jumps and plain slides alike appear twice.
TEST(GenerateMoves, LoneSliderWithCaptureListsTwoSquareMovesTwice) {
    for (const bool queen : {false, true}) {
        SCOPED_TRACE(queen ? "queen" : "rook");
        auto setup = MakeSetup(6, 6, {true, !queen, queen, true}, {"", "", "..W", "...B"});
        GenerateMoves(*setup, 1);
        const MoveList& list = setup->MoveLists[1];
        std::map<std::pair<int, int>, int> times;
        for (int i = 1; i <= list.Count; ++i)
            ++times[{list.Entries[i].ToRow, list.Entries[i].ToCol}];
        for (const auto& [to, n] : times) {
            const int dist = std::max(Abs(to.first - 3), Abs(to.second - 3));
            // True when the row and column differences are each 0 or 2 and not both 0. From (3,3),
            // the squares (1,3) and (5,5) qualify, while (3,6) at distance 3 does not.
            const bool twoSquare = (Abs(to.first - 3) == 2 || to.first == 3) &&
                                   (Abs(to.second - 3) == 2 || to.second == 3) && dist == 2;
            EXPECT_EQ(n, twoSquare ? 2 : 1) << to.first << "," << to.second;
        }
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments. A destination absent from the map reads as 0, so a missing jump fails here.
        EXPECT_EQ((times[{5, 5}]), 2);  // the jump
        EXPECT_EQ((times[{1, 3}]), 2);  // a plain two-square slide
        // CountMoves includes the repeats, just as the list does.
        EXPECT_EQ(CountMoves(*setup, 1, WHITE), list.Count);
    }
}

}  // namespace
}  // namespace hj
