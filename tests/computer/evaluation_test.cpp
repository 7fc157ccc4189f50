// The static evaluation's worked figures and decided results, and the
// per-side figures of the game position.
#include "computer/evaluation.h"

#include <gtest/gtest.h>

#include "board_text.h"
#include "computer/side_stats.h"
#include "rules/moves.h"
#include "rules/new_game.h"

namespace hj {
namespace {

using test::MakeSetup;
using test::Options;

// Small boards are written as text, row 1 first, and the scores are compared with sums worked out
// by hand. The evaluation takes mobility from MoveCount instead of counting on the board, so this
// helper can give a side a number of moves that its pieces do not really have, and must run before
// EvalSide or Evaluate. EvalSide scores one named side, while Evaluate takes the side from PlySide
// and sets the two scores against each other. The last tests check that UpdateSideStats fills the
// same fields from a real position.
void SetMoveCounts(PlayState& play, int white, int black) {
    play.MoveCount[WHITE] = static_cast<int16_t>(white);
    play.MoveCount[BLACK] = static_cast<int16_t>(black);
}

TEST(Evaluation, RaceTermsOf1055) {
    // Pieces on rows 1, 2, 2 and 4 of a 4 x 4 board, one of them home, 5 moves.
    auto setup = MakeSetup(4, 4, {}, {"W", "WW", "", "...W"});
    SetMoveCounts(*setup, 5, 1);
    EXPECT_EQ(GoalCount(*setup, WHITE, 1), 1);
    // A piece on row r adds 10 * (r - 1), so rows 1, 2, 2 and 4 give 50. With 1000 for the piece
    // at home and 5 for the moves the score is 1055.
    EXPECT_EQ(EvalSide(*setup, 1, WHITE), 1000 * 1 + 5 + 10 * (0 + 1 + 1 + 3));
}

TEST(Evaluation, SiegeFigures) {
    const Options plain{true};
    const Options capture{true, false, false, true};
    struct Case {
        const char* name;
        Options options;
        int t;
    };
    // Both figures fit 1000 for each of the 2 neighbours and a closeness of 16: 2000 + 16 = 2016
    // without captures, and 16 - 2000 = -1984 with them, where standing next to the lone piece
    // counts against BLACK.
    for (const Case& c :
         {Case{"without captures", plain, 2016}, Case{"with captures", capture, -1984}}) {
        SCOPED_TRACE(c.name);
        auto setup = MakeSetup(5, 5, c.options, {"", "", "..W", ".B.B", ""});
        // The board holds 2 BLACK pieces, so a starting count of 2 means none were captured and
        // WHITE's captured term is 0.
        setup->Rules.StartManyCount = 2;
        SetMoveCounts(*setup, 4, 3);
        EXPECT_EQ(Closeness(*setup, 1), 16);
        const SurroundCount siege = Surround(*setup, 1);
        EXPECT_EQ(siege.Neighbours, 2);
        EXPECT_EQ(siege.Covered, 0);
        // BLACK: moves + material (capture only) + t; WHITE: moves + captured - t.
        const int material = c.options.Capture ? 1000 * 2 : 0;
        // With captures BLACK gets 3 + 2000 - 1984 = 19 and WHITE 4 + 1984 = 1988; without them
        // BLACK gets 3 + 2016 = 2019 and WHITE 4 - 2016 = -2012.
        EXPECT_EQ(EvalSide(*setup, 1, BLACK), 3 + material + c.t);
        EXPECT_EQ(EvalSide(*setup, 1, WHITE), 4 + 0 - c.t);
    }
}

TEST(Evaluation, CoveredNeighbours) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        int neighbours, covered;
    };
    // A neighbour is covered when the square behind it, seen from the lone piece, is off the board
    // or holds a BLACK piece. In the last case W stands on row 3, column 1: the piece above it has
    // another on row 1 behind it, while those to the right and below have empty squares behind
    // them, so 1 of 3 is covered.
    const Case cases[] = {
        {"a neighbour on the edge row is covered", {"", "", "", "..W", "..B"}, 1, 1},
        {"a neighbour with a BLACK piece behind it", {"", "..W", "...B", "....B"}, 1, 1},
        {"neighbours with empty squares behind them", {"", "..W", ".B.B.", ""}, 2, 0},
        {"on the edge column", {"B", "B", "WB", "B"}, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto setup = MakeSetup(5, 5, {true}, {});
        setup.position = Position{};
        // Board squares count from 1 and the text from 0. Rows and columns missing from the text
        // stay empty, since the position was cleared first.
        for (int r = 1; r <= static_cast<int>(c.board.size()); ++r) {
            for (int col = 1; col <= static_cast<int>(c.board[r - 1].size()); ++col) {
                if (c.board[r - 1][col - 1] == 'W') setup.position[r][col] = -1;
                if (c.board[r - 1][col - 1] == 'B') setup.position[r][col] = 1;
            }
        }
        // Surround reads the play state, not the position, so the squares set by hand count once
        // they have been carried into the plies.
        PreparePlies(*setup, setup.position, WHITE);
        const SurroundCount siege = Surround(*setup, 1);
        EXPECT_EQ(siege.Neighbours, c.neighbours);
        EXPECT_EQ(siege.Covered, c.covered);
    }
}

TEST(Evaluation, DecidedResults) {
    {
        SCOPED_TRACE("a full goal row wins before the move count is looked at");
        auto setup = MakeSetup(4, 4, {}, {"", "B", "", "WWWW"});
        // No moves would mean a loss for WHITE, as a later block shows, so kWon here proves that
        // the goal row is tested first.
        SetMoveCounts(*setup, 0, 3);
        EXPECT_EQ(EvalSide(*setup, 1, WHITE), kWon);
    }
    {
        SCOPED_TRACE("the lone side wins once BLACK is below its minimum, moves or not");
        auto setup = MakeSetup(5, 5, {true}, {"", "", "..W", "", "B"});
        // WHITE has no moves here either, so the test for too few BLACK pieces must also come
        // before the test for moves.
        SetMoveCounts(*setup, 0, 1);
        EXPECT_EQ(EvalSide(*setup, 1, WHITE), kWon);
        EXPECT_EQ(EvalSide(*setup, 1, BLACK), kLost);
    }
    {
        SCOPED_TRACE("break-through: every BLACK piece on a lower row than the lone piece");
        auto setup = MakeSetup(5, 5, {true}, {"B.B", ".B", "", "..W"});
        SetMoveCounts(*setup, 2, 2);
        EXPECT_EQ(EvalSide(*setup, 1, WHITE), kWon);
        EXPECT_EQ(EvalSide(*setup, 1, BLACK), kLost);
    }
    {
        SCOPED_TRACE("a side without moves has lost");
        auto setup = MakeSetup(4, 4, {}, {"W", "", "", "B"});
        SetMoveCounts(*setup, 0, 2);
        EXPECT_EQ(EvalSide(*setup, 1, WHITE), kLost);
    }
    {
        SCOPED_TRACE("both sides without moves: the side to move's own loss is seen first");
        auto setup = MakeSetup(4, 4, {}, {"W", "", "", "B"});
        SetMoveCounts(*setup, 0, 0);
        // Whichever side is to move, the answer is kLost: its own lack of moves decides before the
        // opponent's could count as a win.
        setup->PlySide[1] = BLACK;
        EXPECT_EQ(Evaluate(*setup, 1), kLost);
        setup->PlySide[1] = WHITE;
        EXPECT_EQ(Evaluate(*setup, 1), kLost);
    }
    {
        SCOPED_TRACE("the opponent's decided score is turned round");
        auto setup = MakeSetup(4, 4, {}, {"B", "", "", "WWWW"});
        SetMoveCounts(*setup, 0, 2);
        setup->PlySide[1] = BLACK;
        // BLACK itself is undecided with 2 moves, but WHITE's full goal row scores kWon, which is
        // a loss from BLACK's point of view.
        EXPECT_EQ(Evaluate(*setup, 1), kLost);
    }
}

// A damaged saved game may hold any StartManyCount: an undecided score stays
// undecided instead of wrapping round the 16-bit range.
TEST(Evaluation, UndecidedScoresStayUndecided) {
    auto setup = MakeSetup(5, 5, {true, false, false, true}, {"", "", "..W", ".B.B", ""});
    setup->Rules.StartManyCount = 30000;
    SetMoveCounts(*setup, 4, 3);
    // With 2 pieces on the board, 29998 count as captured, far more than 16 bits can hold at 1000
    // apiece. The score stops one short of kWon, so it is not mistaken for a finished game.
    EXPECT_EQ(EvalSide(*setup, 1, WHITE), kWon - 1);
    setup->PlySide[1] = BLACK;
    // BLACK's own score is 3 + 2000 - 1984 = 19, and WHITE's limited score is taken from it.
    EXPECT_EQ(Evaluate(*setup, 1), 19 - (kWon - 1));
}

TEST(UpdateSideStats, FiguresOfTheOpening) {
    PlayState play;
    test::SetOptions(play.Rules, 4, 4, {});
    Position position;
    NewGame(play.Rules, position);
    UpdateSideStats(play, position, WHITE);
    // The two edge pieces have 2 moves and the two inner ones 3.
    EXPECT_EQ(play.MoveCount[WHITE], 2 + 3 + 3 + 2);
    EXPECT_EQ(play.MoveCount[BLACK], 10);
    // Pieces on their first row have gained no rows and none is home, so the score is the move
    // count alone.
    EXPECT_EQ(play.SideScore[WHITE], 10);
    EXPECT_EQ(play.SideScore[BLACK], 10);
    EXPECT_EQ(play.PieceCount[WHITE], 4);
    EXPECT_EQ(play.PieceCount[BLACK], 4);
    EXPECT_EQ(play.PlySide[1], WHITE);
    EXPECT_EQ(play.PlyBoard[1], position);
}

TEST(UpdateSideStats, TheGameEndsOnTheFigures) {
    // WHITE cannot move: its score is -32767, and on its turn it has lost.
    PlayState play;
    test::SetOptions(play.Rules, 4, 4, {});
    // WHITE's piece stands in the corner and the three squares next to it are taken, which leaves
    // it no move without captures.
    Position position = test::BoardFromText(play.Rules, {"WB", "BB"});
    UpdateSideStats(play, position, WHITE);
    EXPECT_EQ(play.MoveCount[WHITE], 0);
    EXPECT_EQ(play.SideScore[WHITE], kLost);
    EXPECT_EQ(play.PieceCount[BLACK], 3);
}

}  // namespace
}  // namespace hj
