// The initial positions of every variant.
#include "rules/new_game.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "board_text.h"

namespace hj {
namespace {

using Squares = std::set<std::pair<int, int>>;

// The scan covers the whole grid below header row 0, not just the board in use, so a piece set
// outside a small board shows up as an extra square.
Squares PiecesOf(const Position& p, int side) {
    Squares out;
    for (int r = 1; r < kGridRows; ++r) {
        for (int c = 1; c < kGridCols; ++c) {
            if (IsPieceOf(side, p[r][c])) out.insert({r, c});
        }
    }
    return out;
}
Squares Row(int r, int cols) {
    Squares out;
    for (int c = 1; c <= cols; ++c) out.insert({r, c});
    return out;
}

TEST(NewGame, Variants) {
    struct Case {
        const char* name;
        int rows, cols;
        test::Options options;
        int kind;
        Squares white, black;
        int minMany, startMany;
    };
    // WHITE's lone piece stands on column 4 of 8, 3 of 5 and 2 of 4. Plain BLACK pieces in the
    // last row take the columns of the other parity: with WHITE on column 3 they stand on 2 and 4.
    // Capture adds a second row shifted by one column, so on 6x8 BLACK starts with 8 plain pieces
    // instead of 4. A minimum or start count of -1 means that NewGame leaves the value alone.
    const Case cases[] = {
        {"ONE plain 6x8", 6, 8, {}, 1, Row(1, 8), Row(6, 8), -1, -1},
        {"ONE rook 6x8", 6, 8, {false, true}, 2, Row(1, 8), Row(6, 8), -1, -1},
        {"ONE queen 6x8", 6, 8, {false, false, true}, 3, Row(1, 8), Row(6, 8), -1, -1},
        {"TWO plain 6x8", 6, 8, {true}, 1, {{1, 4}}, {{6, 1}, {6, 3}, {6, 5}, {6, 7}}, 2, 4},
        {"TWO plain capture 6x8",
         6,
         8,
         {true, false, false, true},
         1,
         {{1, 4}},
         {{5, 2}, {5, 4}, {5, 6}, {5, 8}, {6, 1}, {6, 3}, {6, 5}, {6, 7}},
         2,
         8},
        {"TWO rook 6x8", 6, 8, {true, true}, 2, {{1, 4}}, Row(6, 8), 4, 8},
        {"TWO rook capture 6x8", 6, 8, {true, true, false, true}, 2, {{1, 4}}, Row(6, 8), 4, 8},
        {"TWO queen 6x8", 6, 8, {true, false, true}, 3, {{1, 4}}, Row(6, 8), 6, 8},
        {"TWO queen capture 6x8", 6, 8, {true, false, true, true}, 3, {{1, 4}}, Row(6, 8), 6, 8},
        // Queens on fewer than six columns: the minimum is what BLACK starts with.
        {"TWO queen 4x5", 4, 5, {true, false, true}, 3, {{1, 3}}, Row(4, 5), 5, 5},
        {"TWO queen capture 5x4", 5, 4, {true, false, true, true}, 3, {{1, 2}}, Row(5, 4), 4, 4},
        {"TWO rook 4x4", 4, 4, {true, true}, 2, {{1, 2}}, Row(4, 4), 4, 4},
        {"TWO plain 4x5: mid 3, parity 0", 4, 5, {true}, 1, {{1, 3}}, {{4, 2}, {4, 4}}, 2, 2},
        {"TWO plain 6x4: mid 2, parity 1", 6, 4, {true}, 1, {{1, 2}}, {{6, 1}, {6, 3}}, 2, 2},
        {"TWO plain capture 4x4",
         4,
         4,
         {true, false, false, true},
         1,
         {{1, 2}},
         {{3, 2}, {3, 4}, {4, 1}, {4, 3}},
         2,
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RuleState rules;
        test::SetOptions(rules, c.rows, c.cols, c.options);
        // SetOptions has already filled in LoneSide and the minimum, so the fields are spoiled
        // here; otherwise the checks below could pass on the helper's values without NewGame
        // setting them.
        rules.PieceKind = 0;
        rules.BaseBoard[2][2] = 100;
        rules.LoneSide = 0;
        rules.MinManyPieces = -1;
        rules.StartManyCount = -1;
        Position position;
        position[0][3] = 7;
        NewGame(rules, position);
        EXPECT_EQ(rules.PieceKind, c.kind);
        EXPECT_EQ(rules.BaseBoard, Grid{});
        EXPECT_EQ(PiecesOf(position, WHITE), c.white);
        EXPECT_EQ(PiecesOf(position, BLACK), c.black);
        for (const auto& [r, col] : c.white) EXPECT_EQ(position[r][col], -c.kind);
        for (const auto& [r, col] : c.black) EXPECT_EQ(position[r][col], c.kind);
        // The header is all 0 even in rule set TWO: the leftover 7 is gone, and the lone piece's
        // place and the counts are filled in when LoadPosition recounts them.
        for (int col = 0; col < kGridCols; ++col) EXPECT_EQ(position[0][col], 0) << "header";
        EXPECT_EQ(rules.MinManyPieces, c.minMany);
        EXPECT_EQ(rules.StartManyCount, c.startMany);
        // Rule set ONE keeps the leftover values of rule set TWO.
        EXPECT_EQ(rules.LoneSide, c.options.RuleTwo ? WHITE : 0);
    }
}

TEST(NewGame, SmallBoardsLeaveTheRestOfTheGridEmpty) {
    RuleState rules;
    test::SetOptions(rules, 4, 4, {false, false, true});
    Position position;
    NewGame(rules, position);
    for (int r = 0; r < kGridRows; ++r) {
        for (int c = 0; c < kGridCols; ++c) {
            // Row 0 past column 4 meets this condition too, so the unused part of the header is
            // checked as well.
            if (r > 4 || c > 4) {
                EXPECT_EQ(position[r][c], 0) << r << "," << c;
            }
        }
    }
}

}  // namespace
}  // namespace hj
