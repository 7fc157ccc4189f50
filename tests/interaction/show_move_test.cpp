// Announcing and applying a move.
#include "interaction/show_move.h"

#include "interaction/board_geometry.h"
#include "interaction_fixture.h"
#include "rules/history.h"

namespace hj {
namespace {

using ShowMoveTest = InteractionTest;

// Checks how a move is turned into text and what ShowMove does with the one in g.search.BestMove:
// it announces it on the mover's line, applies it to the position, redraws the board and records
// the result in the history. BestMove and SideToMove must be set before the call. The WithValue
// mode also prints a score and waits for PauseTime, while MoveOnly does neither.
TEST_F(ShowMoveTest, FormatMoveUsesScreenNumbering) {
    SetUpGame(5, 6);
    EXPECT_EQ(FormatMove(g, WHITE, 1, 2, 2, 3), "1,2->2,3");
    g.colours.WhiteHomeAtBottom = true;
    // Rows are mirrored on the 5-row board: 1 becomes 5 and 2 becomes 4.
    EXPECT_EQ(FormatMove(g, WHITE, 1, 2, 2, 3), "5,2->4,3");
}

TEST_F(ShowMoveTest, ComputerMoveShowsItsValueAndWaits) {
    SetUpGame(4, 4);
    g.match.SideToMove = BLACK;
    g.match.PauseTime = 1.5f;
    g.search.BestMove = Move{1, 4, 2, 3, 2};
    g.search.BestScore = 25;
    // The value shown is BestScore less BLACK's lead over WHITE, 50 - 10 = 40. So 25 prints as
    // -15, and 100 further down prints as 60.
    g.play.SideScore = {0, 10, 50};
    int row = 0, col = 0;
    MsgPos(g, BLACK, row, col);
    Screen().Locate(row, col);
    Screen().Print(std::string(52, '#'));
    const double start = sim.machine.Now();
    ShowMove(g, g.position, ShowMoveMode::WithValue);
    EXPECT_GE(sim.machine.Now() - start, 1.5);
    EXPECT_EQ(Text(row, 29, 52), "4,2->3,2 (-15)" + std::string(38, ' '));
    EXPECT_EQ(Fg(row, 29), g.colours.BlackColor + g.colours.BrightAdd);
    EXPECT_EQ(g.position[4][2], 0);
    EXPECT_EQ(g.position[3][2], 1);
    EXPECT_EQ(g.position[0][HeaderCountCol(BLACK)], 4) << "the header comes along";
    EXPECT_EQ(Char(SquareRow(3), SquareCol(2)), 1);
    EXPECT_EQ(g.play.History.Index, 1);
    // The slot holds the position after the move, not before it.
    EXPECT_EQ(g.play.History.Slot[1], g.position);

    g.search.BestMove = Move{1, 3, 2, 2, 2};
    g.search.BestScore = 100;
    ShowMove(g, g.position, ShowMoveMode::WithValue);
    // The new text is one character shorter than the last one, so the blanks show that its closing
    // bracket was wiped.
    EXPECT_EQ(Text(row, 29, 15), "3,2->2,2 (60)  ");
}

TEST_F(ShowMoveTest, KeyboardMoveHasNoValueAndNoPause) {
    SetUpGame(4, 4);
    g.match.SoundOn = false;
    g.match.PauseTime = 5.0f;
    g.search.BestMove = Move{1, 1, 1, 2, 1};
    const double start = sim.machine.Now();
    ShowMove(g, g.position, ShowMoveMode::MoveOnly);
    EXPECT_LT(sim.machine.Now() - start, 0.1);
    EXPECT_EQ(Text(7, 29, 10), "1,1->2,1  ");
}

}  // namespace
}  // namespace hj
