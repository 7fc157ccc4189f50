// Clicks in a running game: several in one poll, clicks and keys together, and
// clicks made while nothing waits for input.
#include <gtest/gtest.h>

#include <string>

#include "whole_program.h"

namespace hj::whole {
namespace {

// The middle cell of a square of a 4 x 4 board (WHITE's home row at the top).
int ScreenRow(int boardRow) {
    return 3 * (boardRow - 1) + 9;
}
int ScreenCol(int boardCol) {
    return 5 * (boardCol - 1) + 31;
}

constexpr int kWhiteLine = 7;

// WHITE's message line after its prompt.
std::string WhiteEntry(const WholeProgram& w) {
    return w.Text(kWhiteLine, 29, 20);
}

// A click whose press and release come in the same poll, as a terminal that
// sends both in one read delivers them.
void QuickClick(WholeProgram& w, double time_s, int boardRow, int boardCol) {
    w.sim().ClickAt(time_s, ScreenRow(boardRow), ScreenCol(boardCol), 0);
}

TEST(Clicks, TogetherInOnePollEachCountOnceInTheirOrder) {
    enum class Second { Click, Keys };
    for (const Second second : {Second::Click, Second::Keys}) {
        SCOPED_TRACE(second == Second::Click ? "two clicks" : "a click and two digits");
        WholeProgram w;
        w.Key(KeyF(4)).Answer(4, 4, "NNN").Wait(2);
        const double t = w.Time();
        QuickClick(w, t, 1, 1);
        if (second == Second::Click) {
            QuickClick(w, t, 2, 1);
        } else {
            w.sim().KeyAt(t, '2');
            w.sim().KeyAt(t, '1');
        }
        ASSERT_EQ(w.Run(), End::ScriptUsedUp) << w.EndReason();
        EXPECT_EQ(w.game().match.MoveNumber, 2);
        EXPECT_EQ(WhiteEntry(w), "1,1->2,1            ");
    }
}

TEST(Clicks, MadeWhileNothingWaitsAreDroppedWithTheKeysTypedAhead) {
    // WHITE at the keyboard against the computer: after WHITE's move come its
    // announcement, the computer's turn and the computer's move held on screen.
    for (const double after : {0.3, 0.9, 1.5}) {
        SCOPED_TRACE(after);
        WholeProgram w;
        w.Answer(4, 4, "NNN").Wait(1).Moves({{1, 1, 2, 1}});
        const double t = w.Time() - w.gap_s + after;
        QuickClick(w, t, 1, 2);
        w.sim().KeyAt(t, '1');
        ASSERT_EQ(w.Run(), End::ScriptUsedUp) << w.EndReason();
        ASSERT_EQ(w.game().match.MoveNumber, 3) << "WHITE's second turn";
        EXPECT_EQ(WhiteEntry(w), "YOUR MOVE?          ");
    }
}

TEST(Clicks, OneMadeWhileThePromptWaitsIsTaken) {
    WholeProgram w;
    w.Answer(4, 4, "NNN").Wait(1).Moves({{1, 1, 2, 1}}).Wait(5);
    QuickClick(w, w.Time(), 1, 2);
    ASSERT_EQ(w.Run(), End::ScriptUsedUp) << w.EndReason();
    EXPECT_EQ(WhiteEntry(w), "YOUR MOVE? 1,2-     ");
}

}  // namespace
}  // namespace hj::whole
