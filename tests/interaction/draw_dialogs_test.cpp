// Draw offers, the computer's and the player's answers, and the countdown.
#include "interaction/draw_dialogs.h"

#include <vector>

#include "interaction_fixture.h"
#include "rules/history.h"

namespace hj {
namespace {

class DrawDialogTest : public InteractionTest {
  protected:
    void SetUp() override {
        SetUpGame(4, 4);
        g.match.RoundNumber = 7;
        g.match.PauseTime = 0.5f;
        // The dialogs clear their lines before they return, so the final screen would not show the
        // answers. The hook keeps every row of every screen presented on the way.
        sim.backend.SetPresentHook([this](const TextScreen& screen, const MouseDriver&) {
            for (int row = 1; row <= TextScreen::kRows; ++row) seen.push_back(RowText(screen, row));
        });
    }
    // Finds text within a single row only, in anything presented since seen was last cleared.
    bool Seen(const std::string& text) const {
        for (const std::string& row : seen) {
            if (row.find(text) != std::string::npos) return true;
        }
        return false;
    }
    std::vector<std::string> seen;  // every row of every presented screen
};

// The computer plays BLACK and refuses from a lead of 150, so 149 is still accepted. A position
// recorded twice makes it accept at 150 too.
TEST_F(DrawDialogTest, ComputerAcceptsUnlessClearlyAhead) {
    struct Case {
        int lead;
        bool repeated;
        bool accepted;
    } cases[] = {{149, false, true}, {150, false, false}, {-400, false, true}, {150, true, true}};
    for (const Case& c : cases) {
        // All cases share one game, so the result, the draw state and the history of the previous
        // case must go first.
        g.match.GameOver = false;
        g.draw = DrawState{};
        ClearHistory(g.play.History);
        RecordPosition(g.play.History, g.position);
        if (c.repeated) RecordPosition(g.play.History, g.position);
        seen.clear();
        // BLACK's score is 100 plus the lead: a lead of 150 sets 250 against WHITE's 100.
        g.play.SideScore = {0, 100, static_cast<int16_t>(100 + c.lead)};
        AcceptDraw(g, g.position);
        EXPECT_EQ(g.match.GameOver, c.accepted) << "lead " << c.lead;
        EXPECT_EQ(g.match.Winner, 0);
        EXPECT_TRUE(Seen("ACCEPT A DRAW (Y/N)? "));
        EXPECT_TRUE(Seen(c.accepted ? "I ACCEPT" : "I REFUSE")) << "lead " << c.lead;
        EXPECT_EQ(Text(20, 29, 8), "        ") << "the computer's line is cleared";
        EXPECT_EQ(g.draw.DrawRefused, !c.accepted);
    }
}

TEST_F(DrawDialogTest, RefusalStartsTheCountdown) {
    g.play.SideScore = {0, 0, 150};
    // These two entries of row 0 must be copied into RefusalInfo when the refusal is made.
    g.position[0][1] = 3;
    g.position[0][2] = 1;
    AcceptDraw(g, g.position);
    ASSERT_TRUE(g.draw.DrawRefused);
    EXPECT_EQ(g.draw.DrawRefuser, BLACK);
    // The deadline is ten rounds after the refusal in round 7. The box shows 17 - 7 = 10, and its
    // (-2) equals 1 - 3 from the two entries.
    EXPECT_EQ(g.draw.DrawDeadline, 17);
    EXPECT_EQ(g.draw.RefusalInfo[1], 3);
    EXPECT_EQ(g.draw.RefusalInfo[2], 1);
    // The box stands right of the board beside its middle row.
    EXPECT_EQ(Text(14, 50, 7), "DRAW IN");
    EXPECT_EQ(Text(15, 50, 5), "   10");
    EXPECT_EQ(Text(16, 50, 6), "  (-2)");
    EXPECT_EQ(Fg(14, 50), g.colours.WhiteColor) << "in the offering side's colour";
    EXPECT_EQ(Bg(14, 50), g.colours.Background);

    // Past the deadline, 17 - 25 would give -8.
    g.match.RoundNumber = 25;
    ShowDrawCount(g);
    EXPECT_EQ(Text(15, 50, 5), "    0") << "never below 0";

    g.draw.DrawRefused = false;
    ShowDrawCount(g);
    // With no refusal standing, the box is blanked from column 50 to the right edge, 31 columns.
    for (int row = 14; row <= 16; ++row) EXPECT_EQ(Text(row, 50, 31), std::string(31, ' '));
}

TEST_F(DrawDialogTest, KeyboardOpponentAnswers) {
    g.match.PlayerType[BLACK] = kKeyboardPlayer;
    // A computer would refuse at this lead, so the acceptance proves that the key decides.
    g.play.SideScore = {0, 0, 5000};
    sim.backend.KeyAt(0.2, 'y');
    AcceptDraw(g, g.position);
    EXPECT_TRUE(g.match.GameOver);
    EXPECT_FALSE(g.draw.DrawRefused);
    EXPECT_EQ(Text(7, 29, 30), std::string(30, ' ')) << "the offering side's line is cleared";

    g.match.GameOver = false;
    // The first dialog has moved the simulated clock on, so the next key is timed from now.
    sim.backend.KeyAt(sim.machine.Now() + 0.2, 'n');
    AcceptDraw(g, g.position);
    EXPECT_FALSE(g.match.GameOver);
    EXPECT_TRUE(g.draw.DrawRefused);
    EXPECT_EQ(g.draw.DrawRefuser, BLACK);
}

TEST_F(DrawDialogTest, OfferAsksTheMoverWithItsTone) {
    g.match.SideToMove = BLACK;
    sim.backend.KeyAt(0.3, 'Y');
    OfferDraw(g);
    EXPECT_TRUE(g.draw.DrawOffered);
    // Row 20 is the line below the 4 x 4 board, BLACK's side.
    EXPECT_EQ(Text(20, 29, 23), "OFFER A DRAW (Y/N)? YES");
    ASSERT_FALSE(sim.backend.Tones().empty());
    EXPECT_EQ(sim.backend.Tones().front().frequency_hz, 1900);

    sim.backend.KeyAt(sim.machine.Now() + 0.3, 'n');
    OfferDraw(g);
    // A no must also clear the offer left by the yes before it.
    EXPECT_FALSE(g.draw.DrawOffered);
}

}  // namespace
}  // namespace hj
