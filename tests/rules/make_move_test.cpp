// Move making: the send-backs of rule set ONE, the jump captures of rule set
// TWO, and loading a position into the ply stack.
#include "rules/make_move.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_text.h"

namespace hj {
namespace {

using test::BoardFromText;
using test::MakeSetup;
using test::Options;

// Boards are text with one string per row, row 1 first; rows and columns left out are empty. The
// move reads kind, from row, from column, to row, to column.
struct SendBackCase {
    const char* name;
    std::vector<std::string> before;
    Move move;
    std::vector<std::string> after;
};

// Rule set ONE on 6 x 6, plain pieces, WHITE moving.
TEST(MakeMove, SendBacks) {
    // WHITE starts from row 1 and BLACK from row 6; a captured piece goes back along its own
    // column to the first empty square counted from there. In the case where both go back, the
    // moved piece lands on (4,4), BLACK's (4,3) goes to (6,3), BLACK's (4,5) stays although it is
    // enclosed too, and the moved piece, finding (1,4) taken, ends on (2,4).
    const SendBackCase cases[] = {
        {"the moved piece lands between two enemies and goes back to row 1",
         {"", "..W", ".B.B"},
         {1, 2, 3, 3, 3},
         {"..W", "", ".B.B"}},
        {"row 1 taken: it goes back only as far as its empty origin",
         {"..W", "..W", ".B.B"},
         {1, 2, 3, 3, 3},
         {"..W", "..W", ".B.B"}},
        {"an enclosed enemy goes back to the first empty of rows 6, 5",
         {"", "", "...W", ".WB", "", ""},
         {1, 3, 4, 4, 4},
         {"", "", "", ".W.W", "", "..B"}},
        {"row 6 taken: the enemy goes to row 5",
         {"", "", "...W", ".WB", "", "..B"},
         {1, 3, 4, 4, 4},
         {"", "", "", ".W.W", "..B", "..B"}},
        {"flanked and enclosing: both go back, the left enemy only",
         {"...W", "", "...W", ".WB.BW", "", ""},
         {1, 3, 4, 4, 4},
         {"...W", "...W", "", ".W..BW", "", "..B"}},
        {"the right enemy goes back when the left is not enclosed",
         {"", "", "...W", "....BW"},
         {1, 3, 4, 4, 4},
         {"", "", "", "...W.W", "", "....B"}},
        {"no capture of BLACK on its goal row between two WHITE pieces",
         {"WB.W"},
         {1, 1, 4, 1, 3},
         {"WBW"}},
        {"no capture of a WHITE piece landing on its goal row",
         {"", "", "", "", "..W", ".B.B"},
         {1, 5, 3, 6, 3},
         {"", "", "", "", "", ".BWB"}},
        {"a piece enclosed in its column is not captured",
         {"", "..W", "", "..B", "..W"},
         {1, 2, 3, 3, 3},
         {"", "", "..W", "..B", "..W"}},
    };
    for (const SendBackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty board here only sets up the rules: the rows of a case sit in vectors, which
        // BoardFromText does not take, so fill writes them cell by cell.
        auto setup = MakeSetup(6, 6, {}, {});
        setup.position = Position{};
        auto fill = [&](const std::vector<std::string>& rows, Position& p) {
            int r = 1;
            for (const std::string& row : rows) {
                for (int col = 1; col <= static_cast<int>(row.size()); ++col) {
                    if (row[col - 1] == 'W') p[r][col] = -1;
                    if (row[col - 1] == 'B') p[r][col] = 1;
                }
                ++r;
            }
        };
        fill(c.before, setup.position);
        // MakeMove works on the ply boards, not on setup.position, so the filled board must be
        // loaded before the move.
        PreparePlies(*setup, setup.position, WHITE);
        MakeMove(*setup, 1, WHITE, c.move);
        // Starting from ply 0 keeps the header row and the cells beyond 6 x 6 as they were loaded,
        // so the comparison also fails if the move disturbs one of them.
        Position expected = setup->PlyBoard[0];
        for (int r = 1; r <= 6; ++r) {
            for (int col = 1; col <= 6; ++col) expected[r][col] = 0;
        }
        fill(c.after, expected);
        EXPECT_EQ(setup->PlyBoard[1], expected);
    }
}

TEST(SendBack, ReturnsWhereThePieceEnded) {
    auto setup = MakeSetup(6, 6, {}, {"W", "W.", "", "", ".B", ".B"});
    EXPECT_EQ(SendBack(*setup, WHITE, 1, 2, 1), (Square{2, 1}));  // row 1 taken
    EXPECT_EQ(SendBack(*setup, BLACK, 1, 5, 2), (Square{5, 2}));  // row 6 taken
    EXPECT_EQ(SendBack(*setup, WHITE, 1, 1, 1), (Square{1, 1}));  // on its start row
    // With (6,2) freed, the call that left the piece in place above now moves it, writing BLACK's
    // code 1 on row 6 and emptying the old square.
    setup->PlyBoard[1][6][2] = 0;
    EXPECT_EQ(SendBack(*setup, BLACK, 1, 5, 2), (Square{6, 2}));
    EXPECT_EQ(setup->PlyBoard[1][6][2], 1);
    EXPECT_EQ(setup->PlyBoard[1][5][2], 0);
}

TEST(MakeMove, JumpCaptureUpdatesTheHeader) {
    auto setup = MakeSetup(6, 6, {true, false, false, true}, {"", ".W", "..B", "", "", "B.B"});
    const Grid& ply = setup->PlyBoard[1];
    ASSERT_EQ(ply[0][kHeaderLoneRow], 2);
    ASSERT_EQ(ply[0][kHeaderLoneCol], 2);
    ASSERT_EQ(ply[0][HeaderCountCol(BLACK)], 3);
    // The jump from (2,2) to (4,4) passes over BLACK's piece on the midpoint (3,3): that square is
    // emptied, BLACK's count falls from 3 to 2, and the lone piece's header cells follow it to
    // (4,4).
    MakeMove(*setup, 1, WHITE, 2, 2, 4, 4);
    EXPECT_EQ(ply[3][3], 0);
    EXPECT_EQ(ply[4][4], -1);
    EXPECT_EQ(ply[0][kHeaderLoneRow], 4);
    EXPECT_EQ(ply[0][kHeaderLoneCol], 4);
    EXPECT_EQ(ply[0][HeaderCountCol(BLACK)], 2);
    EXPECT_EQ(ply[0][HeaderCountCol(WHITE)], 1);
}

TEST(MakeMove, TwoSquareRookSlideChangesNoCount) {
    auto setup = MakeSetup(6, 6, {true, true, false, true}, {"..W", "", "", "", "", "BBBBBB"});
    // The slide is as long as a jump, but its middle square (2,3) is empty, so nothing may come
    // off BLACK's count. BLACK's own slide below passes over the empty (5,3) in the same way.
    MakeMove(*setup, 1, WHITE, 1, 3, 3, 3);
    const Grid& ply = setup->PlyBoard[1];
    EXPECT_EQ(ply[0][HeaderCountCol(BLACK)], 6);
    EXPECT_EQ(ply[0][kHeaderLoneRow], 3);
    EXPECT_EQ(ply[3][3], -2);
    MakeMove(*setup, 1, BLACK, 6, 3, 4, 3);
    EXPECT_EQ(ply[0][HeaderCountCol(WHITE)], 1);
    EXPECT_EQ(ply[0][HeaderCountCol(BLACK)], 6);
}

TEST(LoadPosition, RecountsTheHeaderAndAlternatesSides) {
    RuleState rules;
    test::SetOptions(rules, 5, 5, {true});
    PlayState play;
    play.Rules = rules;
    Position position = BoardFromText(rules, {"", "", "..W", ".B.B", "B"});
    position[0][1] = 9;  // stale header values are replaced
    position[0][4] = 9;
    // The header is corrected in the caller's position as well as in ply 0: the lone WHITE piece
    // is found on (3,3) and three BLACK pieces are counted.
    LoadPosition(play, position, BLACK);
    EXPECT_EQ(position[0][kHeaderLoneRow], 3);
    EXPECT_EQ(position[0][kHeaderLoneCol], 3);
    EXPECT_EQ(position[0][HeaderCountCol(WHITE)], 1);
    EXPECT_EQ(position[0][HeaderCountCol(BLACK)], 3);
    EXPECT_EQ(play.PlyBoard[0], position);
    EXPECT_EQ(play.PlySide[0], BLACK);
    // Plies 0 and 1 both get the side to move and the sides alternate from there, so with BLACK to
    // move the odd plies checked here, 1 and 11, are BLACK's.
    EXPECT_EQ(play.PlySide[1], BLACK);
    EXPECT_EQ(play.PlySide[2], WHITE);
    EXPECT_EQ(play.PlySide[11], BLACK);
    // Rule set ONE leaves the lone-piece cells at 0.
    play.Rules.RuleTwo = false;
    LoadPosition(play, position, WHITE);
    EXPECT_EQ(position[0][kHeaderLoneRow], 0);
    EXPECT_EQ(position[0][kHeaderLoneCol], 0);
    PreparePlies(play, position, WHITE);
    EXPECT_EQ(play.PlyBoard[1], play.PlyBoard[0]);
}

}  // namespace
}  // namespace hj
