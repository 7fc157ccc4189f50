// The computer's turn: minimum time, interruptions, draw offers, the fallback
// move and the trace display of a whole search.
#include "computer_play/computer_move.h"

#include <regex>
#include <vector>

#include "computer_fixture.h"
#include "platform/keys.h"

namespace hj {
namespace {

using ComputerMoveTest = ComputerTest;

// The mover's message line reads like "4,2->3,2 (15)".
const std::regex kMoveWithValue("\\d,\\d->\\d,\\d \\(-?\\d+\\) *");

// SetUpGame sets PauseTime to 0.1, so the longer pause has to be assigned after it. The virtual
// clock then gives exact bounds: the reply must not be on the screen before 2.0 s, and must be
// there before 2.2 s.
TEST_F(ComputerMoveTest, ReplyAppearsWithItsValueAfterPauseTime) {
    SetUpGame(4, 4, BLACK, 2);
    g.match.PauseTime = 2.0f;
    const Position before = g.position;
    const double start = Now();
    ComputerMove(g, g.position);
    EXPECT_FALSE(g.search.StopThink);
    EXPECT_EQ(g.search.BestMove.Kind, 1);
    EXPECT_NE(g.position, before);
    EXPECT_EQ(g.play.History.Index, 1) << "the new position is recorded";
    const std::string line = Text(MsgRow(BLACK), 29, 52);
    EXPECT_TRUE(std::regex_match(line, kMoveWithValue)) << line;
    // The first 8 characters are the move alone, such as 4,2->3,2, because the value behind it
    // varies in width. The final screen cannot tell when the move came up, so the time is taken
    // from the recorded screens.
    const double shown = FirstSeenAt(MsgRow(BLACK), 29, line.substr(0, 8));
    EXPECT_GE(shown - start, 2.0) << "held for PauseTime";
    EXPECT_LT(shown - start, 2.2);
}

// Keys typed into a long search, on a clock that moves with every keyboard check.
class InterruptTest : public SlowClockTest {
  protected:
    // Level 6 on the large board keeps the search running long enough for keys to reach it.
    // PauseTime is 5 s so that a turn ending within a second or two must have skipped the wait.
    // The position and the time are saved last, after the board has been set up.
    void SetUp() override {
        SetUpGame(6, 8, WHITE, 6);
        g.match.PauseTime = 5.0f;
        before = g.position;
        start = Now();
    }
    // Types the keys from 50 ms into the search on, half a second apart.
    void TypeDuringSearch(std::initializer_list<int> keys) {
        // With two keys the first arrives at 0.05 s and its answer at 0.55 s, which is why the
        // tests can demand an end within 1 or 2 s.
        double at = start + 0.05;
        for (int key : keys) {
            sim.backend.KeyAt(at, key);
            at += 0.5;
        }
    }
    Position before{};
    double start = 0;
};

// A yes to the Esc question counts as a normal end of the turn: the move is on the board and
// StopThink is false again, while StopReason still tells why the search ended.
TEST_F(InterruptTest, EscAnsweredYesPlaysAtOnce) {
    TypeDuringSearch({KeyEsc, 'y'});
    ComputerMove(g, g.position);
    EXPECT_EQ(g.search.StopReason, StopCause::PlayBestMove);
    EXPECT_FALSE(g.search.StopThink) << "cleared for the caller: the move was played";
    EXPECT_NE(g.position, before);
    const std::string line = Text(MsgRow(WHITE), 29, 52);
    ASSERT_TRUE(std::regex_match(line, kMoveWithValue)) << line;
    const double shown = FirstSeenAt(MsgRow(WHITE), 29, line.substr(0, 8));
    // FirstSeenAt returns -1 for text that was never presented, and -1 would pass the upper limit
    // below, so the lower limit has to be checked as well.
    EXPECT_GE(shown, 0);
    EXPECT_LT(shown - start, 1.0) << "no wait for PauseTime";
}

// After a no, StopThink stays true and the board is untouched, which is how the caller can tell
// that no move was played. WHITE is to move, so the question is looked for in BLACK's line, the
// one of the side not to move.
TEST_F(InterruptTest, EscAnsweredNoStartsTheTurnOver) {
    TypeDuringSearch({KeyEsc, 'n'});
    ComputerMove(g, g.position);
    EXPECT_TRUE(g.search.StopThink);
    EXPECT_EQ(g.search.StopReason, StopCause::Escape);
    EXPECT_EQ(g.position, before);
    EXPECT_LT(Now() - start, 2.0);
    EXPECT_TRUE(SeenOn(MsgRow(BLACK), "ACCEPT CURRENT BEST MOVE (Y/N)? "));
}

// Unlike the Esc question, this one stands in the mover's own line. The capital Y checks that the
// answer is taken in either case.
TEST_F(InterruptTest, ExclamationMarkAnsweredYesAbortsTheGame) {
    TypeDuringSearch({'!', 'Y'});
    ComputerMove(g, g.position);
    EXPECT_TRUE(g.search.StopThink);
    EXPECT_EQ(g.search.StopReason, StopCause::AbortGame);
    EXPECT_EQ(g.position, before);
    EXPECT_TRUE(SeenOn(MsgRow(WHITE), "ABORT GAME AND START ANOTHER (Y/N)? "));
}

// The F1 handler only sets QuitRequested; the running search has to notice the flag and stop by
// itself. The trap must be switched on as well as bound before the key arrives at 0.05 s.
// Searching for the bare (Y/N) covers both the Esc and the abort question.
TEST_F(InterruptTest, QuitStopsTheSearchWithoutAQuestion) {
    sim.machine.BindTrap(Trap::F1, [this] { g.match.QuitRequested = true; });
    sim.machine.SetTrap(Trap::F1, TrapMode::On);
    TypeDuringSearch({KeyF(1)});
    ComputerMove(g, g.position);
    EXPECT_TRUE(g.search.StopThink);
    EXPECT_EQ(g.search.StopReason, StopCause::Quit);
    EXPECT_EQ(g.position, before);
    EXPECT_LT(Now() - start, 0.5);
    EXPECT_FALSE(Seen("(Y/N)"));
}

// BLACK to move cannot stop WHITE from filling row 4 next move.
class DrawOfferTest : public ComputerTest {
  protected:
    // WHITE's piece on 3,4 needs one step to 4,4 to complete row 4. WHITE is played from the
    // keyboard here, so an offer waits for a typed answer.
    void SetUp() override {
        SetUpGame(4, 4, BLACK);
        Place({"..BB", "BB..", "...W", "WWW."});
        g.match.ComputerDrawOffers = true;
        g.match.PlayerType[WHITE] = kKeyboardPlayer;
    }
};

TEST_F(DrawOfferTest, LosingComputerOffersAfterRoundFifty) {
    // Only the second case meets all three conditions: a round above 50, offers switched on and no
    // earlier refusal. Each other case breaks exactly one of them.
    struct Case {
        int round;
        bool offers;
        bool refusedBefore;
        bool expectOffer;
    } cases[] = {
        {50, true, false, false},
        {51, true, false, true},
        {51, false, false, false},
        {51, true, true, false},
    };
    for (const Case& c : cases) {
        // A case without a draw moves a piece, so the board is set up anew each time. SetUp also
        // writes RoundNumber and ComputerDrawOffers, so the values of the case must be assigned
        // after it.
        SetUp();
        g.match.RoundNumber = static_cast<int16_t>(c.round);
        g.match.ComputerDrawOffers = c.offers;
        g.draw.DrawRefused = c.refusedBefore;
        // Seen looks through every recorded screen, so an offer from the previous case would be
        // found again if the list were kept.
        presented.clear();
        sim.backend.KeyAt(Now() + 1.0, 'y');
        const Position before = g.position;
        ComputerMove(g, g.position);
        EXPECT_LE(g.search.Best[1], -30000) << "the search sees the loss";
        EXPECT_EQ(Seen("ACCEPT A DRAW (Y/N)? "), c.expectOffer) << "round " << c.round;
        EXPECT_EQ(g.match.GameOver, c.expectOffer);
        EXPECT_EQ(g.match.Winner, 0);
        EXPECT_FALSE(g.draw.DrawOffered);
        EXPECT_EQ(g.position == before, c.expectOffer) << "a draw ends the turn without a move";
        g.match.GameOver = false;
        sim.machine.FlushKeys();
    }
}

TEST_F(DrawOfferTest, ComputerOpponentAcceptsUnlessClearlyAhead) {
    g.match.PlayerType[WHITE] = kComputerPlayer;
    g.match.RoundNumber = 60;
    // The two leads sit on either side of the limit: at 149 WHITE still accepts, at 150 it
    // refuses.
    struct Case {
        int lead;
        bool accepted;
    } cases[] = {{149, true}, {150, false}};
    for (const Case& c : cases) {
        g.match.GameOver = false;
        // A refusal recorded in the draw state keeps the computer from offering again, so each
        // case needs a fresh one.
        g.draw = DrawState{};
        presented.clear();
        // Scores are indexed by side and the middle entry is WHITE's; with BLACK at 0 the lead is
        // simply that figure. It is written after the set-up, whose Refresh computes the side
        // figures itself.
        g.play.SideScore = {0, static_cast<int16_t>(c.lead), 0};
        const Position before = g.position;
        ComputerMove(g, g.position);
        EXPECT_TRUE(SeenOn(MsgRow(BLACK), "ACCEPT A DRAW (Y/N)? "));
        EXPECT_TRUE(SeenOn(MsgRow(WHITE), c.accepted ? "I ACCEPT" : "I REFUSE")) << c.lead;
        EXPECT_EQ(g.match.GameOver, c.accepted) << c.lead;
        EXPECT_EQ(g.draw.DrawRefused, !c.accepted);
        EXPECT_EQ(g.position == before, c.accepted) << "a refused offer still plays the move";
        g.position = before;
    }
    // These checks rely on the refused case being the last one. Its refusal in round 60 sets the
    // deadline ten rounds later, at 70.
    EXPECT_EQ(g.draw.DrawRefuser, WHITE);
    EXPECT_EQ(g.draw.DrawDeadline, 70);
}

// The history before the computer's turn, as positions numbered by the game
// position with its unused corner cell set to the number; the last is the
// current one.
// Between two computers one earlier copy of the position brings the offer;
// against a person the position must have come twice before, so that a single
// waiting move does not.
TEST_F(ComputerMoveTest, RepeatedPositionLateInTheGameBringsAnOffer) {
    SetUpGame(4, 4, WHITE);
    g.match.ComputerDrawOffers = true;
    g.match.RoundNumber = 51;
    // Each 0 before the last entry is an earlier copy of the current position. In 0, 1, 2, 3, 0
    // there is one, enough between computers but not against a person; the nine-entry case with
    // three zeros has two and brings the offer to both.
    struct Case {
        const char* name;
        std::vector<int> history;
        bool offerToComputer, offerToPerson;
    } cases[] = {
        {"first time", {5, 6, 7, 0}, false, false},
        {"back after four plies", {0, 1, 2, 3, 0}, true, false},
        {"third time", {0, 1, 2, 3, 0, 1, 2, 3, 0}, true, true},
        {"back after eight plies", {0, 1, 2, 3, 4, 5, 6, 7, 0}, true, false},
        {"ten plies back, out of the history", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}, false, false},
    };
    for (const Case& c : cases) {
        for (int answerer : {kComputerPlayer, kKeyboardPlayer}) {
            const bool person = answerer == kKeyboardPlayer;
            SCOPED_TRACE(std::string(c.name) + (person ? ", against a person" : ""));
            g.match.PlayerType[BLACK] = static_cast<int16_t>(answerer);
            g.match.GameOver = false;
            g.draw = DrawState{};
            presented.clear();
            ClearHistory(g.play.History);
            for (int n : c.history) {
                Position numbered = g.position;
                numbered[0][0] = static_cast<Cell>(n);
                RecordPosition(g.play.History, numbered);
            }
            // The person accepts an offer; the computer accepts a repeated position.
            const double answerAt = Now() + 2;
            if (person) sim.backend.KeyAt(answerAt, 'y');
            const Position before = g.position;
            ComputerMove(g, g.position);
            const bool offer = person ? c.offerToPerson : c.offerToComputer;
            EXPECT_EQ(Seen("ACCEPT A DRAW (Y/N)? "), offer);
            EXPECT_EQ(g.match.GameOver, offer);
            // Without an offer the computer has moved, so the board is put back for the next
            // answerer.
            g.position = before;
            while (Now() < answerAt + 0.1) sim.machine.Idle();  // past the answer, read or not
        }
    }
}

// WHITE already fills row 4, so every reply scores kLost and the search stops at depth 1 with
// nothing to prefer.
TEST_F(ComputerMoveTest, SearchWithoutABestMovePlaysTheFirstLegalMove) {
    SetUpGame(4, 4, BLACK);
    Place({"....", "BB..", "....", "WWWW"});  // every BLACK move loses at once
    ComputerMove(g, g.position);
    EXPECT_EQ(g.search.Best[1], kLost);
    EXPECT_EQ(g.search.Depth, 1);
    EXPECT_EQ(g.position[2][1], 0) << "the first piece in board order moved";
    EXPECT_EQ(g.position[2][2], 1);
    // BLACK's plain piece has code 1, so a sum of 1 means that exactly one of the two squares was
    // entered. Which one is left open, as is the target in the message.
    EXPECT_EQ(g.position[1][1] + g.position[1][2], 1);
    EXPECT_EQ(Text(MsgRow(BLACK), 29, 5), "2,1->");
}

TEST_F(ComputerMoveTest, NoMoveAtAllIsReportedOnlyUnderTrace) {
    // Trace comes first on purpose: SetUpGame clears the screen, so the message left by the first
    // pass cannot upset the check of the second.
    for (int trace : {1, 0}) {
        SetUpGame(4, 4, BLACK);
        Place({"BB..", "..W.", "....", "W..."});  // BLACK's pieces stand on its goal row
        g.match.TraceLevel = static_cast<int16_t>(trace);
        const Position before = g.position;
        const double start = Now();
        // The turn can last 3 s only by waiting for this key. Without trace it ends within 1 s,
        // before the key is due.
        sim.backend.KeyAt(start + 3, ' ');
        ComputerMove(g, g.position);
        EXPECT_EQ(g.position, before);
        EXPECT_EQ(g.search.BestMove.Kind, 0);
        if (trace > 0) {
            EXPECT_EQ(Row(2), "NO MOVE FOUND" + std::string(67, ' '));
            EXPECT_GE(Now() - start, 3) << "waits for a key";
        } else {
            EXPECT_EQ(Row(2).find("NO MOVE FOUND"), std::string::npos);
            EXPECT_LT(Now() - start, 1);
        }
        sim.machine.FlushKeys();
    }
}

TEST_F(ComputerMoveTest, TraceLinesStartAtTheBoardsTopRow) {
    struct Case {
        int rows;
        int firstRow;
    } cases[] = {{4, 8}, {6, 4}};
    for (const Case& c : cases) {
        SetUpGame(c.rows, 4, WHITE);
        g.match.TraceLevel = 1;
        ComputerMove(g, g.position);
        ASSERT_EQ(g.search.BestMove.Kind, 1);
        EXPECT_EQ(Text(c.firstRow, 1, 4), "W 1 ") << c.rows << " rows";
        EXPECT_EQ(Text(c.firstRow + 1, 1, 4), "B 2 ") << c.rows << " rows";
        EXPECT_EQ(Text(c.firstRow, 22, 1), "T");
        // Every move was taken back, so every try line is dimmed.
        EXPECT_EQ(Fg(c.firstRow, 1), g.colours.TextColor);
        EXPECT_EQ(Fg(c.firstRow + 1, 1), g.colours.ColRed);
        // The search window's column depends on the board width: five columns per board column
        // plus 30, so 50 here.
        EXPECT_EQ(Fg(c.firstRow, 5 * 4 + 30), g.colours.ColCyan);
        EXPECT_EQ(Text(2, 1, 7), "L: 1 Q:") << "the root's status comes last";
        // The board shows the game position again, with the move made.
        for (int r = 1; r <= c.rows; ++r) {
            for (int col = 1; col <= 4; ++col) {
                // WHITE's pieces have negative codes and are drawn as character 2, BLACK's
                // positive ones as character 1.
                const int code = g.position[r][col];
                const int ch = Screen().ReadCell(FNScrRow(g, r) + 1, FNScrCol(g, col) + 2).ch;
                EXPECT_EQ(ch, code < 0 ? 2 : code > 0 ? 1 : ' ') << r << "," << col;
            }
        }
    }
}

TEST_F(ComputerMoveTest, TraceLevelTwoWaitsForAKeyAfterEachMove) {
    SetUpGame(4, 4, WHITE);
    g.match.TraceLevel = 2;
    // Keys come ten a second for 40 virtual seconds. Taking more than 5 s therefore shows dozens
    // of waits, and keys left in the script show that the turn ended before the supply ran out.
    for (int i = 1; i <= 400; ++i) sim.backend.KeyAt(i * 0.1, ' ');
    const double start = Now();
    ComputerMove(g, g.position);
    EXPECT_EQ(g.search.BestMove.Kind, 1);
    EXPECT_GT(Now() - start, 5.0) << "one key per move made";
    EXPECT_FALSE(sim.backend.ScriptUsedUp());
}

}  // namespace
}  // namespace hj
