// The thinking display: evaluation counter, best line, keyboard checks and
// the trace lines.
#include "computer_play/thinking_display.h"

#include <regex>

#include "computer_fixture.h"
#include "computer_play/game_search.h"
#include "interaction/show_move.h"
#include "platform/keys.h"
#include "rules/make_move.h"

namespace hj {
namespace {

using ThinkingDisplayTest = ComputerTest;

// The number is right-aligned in nine places after the six characters of the label, giving 15 in
// all. From ten digits on the text grows to the right instead of losing digits, so code that
// prints it cannot count on a fixed width.
TEST(EvalsTextTest, RightAlignedAndNeverCut) {
    EXPECT_EQ(EvalsText(0), "EVALS:        0");
    EXPECT_EQ(EvalsText(4711), "EVALS:     4711");
    EXPECT_EQ(EvalsText(999999999), "EVALS:999999999");
    EXPECT_EQ(EvalsText(1234567890), "EVALS:1234567890");
    EXPECT_EQ(EvalsText(12345678901234), "EVALS:12345678901234");
}

// Ply 1 stands on the first trace row and each deeper ply one row lower. With 4 board rows that is
// row 8, so ply 10 is on 8 + 10 - 1 = 17. Each board row more moves the start up by two.
TEST_F(ThinkingDisplayTest, TraceRowsFollowTheBoardsTopRow) {
    struct Case {
        int rows, ply, row;
    } cases[] = {{4, 1, 8}, {4, 10, 17}, {5, 1, 6}, {5, 11, 16}, {6, 1, 4}, {6, 10, 13}};
    for (const Case& c : cases) {
        SetUpGame(c.rows, 4);
        EXPECT_EQ(TraceRow(g, c.ply), c.row) << c.rows << " rows, ply " << c.ply;
    }
}

TEST_F(ThinkingDisplayTest, EvalCounterShowsTheExactTotalAfterTheSearch) {
    SetUpGame(5, 5, BLACK, 3);
    GameSearchHooks hooks(g);
    LoadPosition(g.play, g.position, BLACK);
    SearchInGame(g.play, g.search, 3, hooks);
    // The count on the screen may lag behind while the search runs; this call brings it up to the
    // final total before the comparison.
    hooks.ShowEvalsNow(g.search);
    ASSERT_GT(g.search.Evals[0], 1000);
    EXPECT_EQ(Text(MsgRow(BLACK), 1, 15), EvalsText(g.search.Evals[0]));
    EXPECT_EQ(Fg(MsgRow(BLACK), 1), g.colours.TextColor);
}

// A long search at level 9 counts past nine digits; the next search's count
// on that row must not keep the wider one's last digits.
TEST_F(ThinkingDisplayTest, EvalCounterClearsWhatAWiderCountLeft) {
    SetUpGame(6, 8, BLACK, 9);
    const int row = MsgRow(BLACK);
    // The first count of each pair has ten or more digits and the second at most nine.
    // 12345678901234 makes a text of 20 characters and 5 one of 15, so five old digits would
    // remain if only the new text were printed.
    struct Case {
        int64_t first, next;
    } cases[] = {{1168799748, 19142078}, {12345678901234, 5}, {1234567890, 999999999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        for (int64_t count : {c.first, c.next}) {
            // A fresh object for each count means that the width of the previous count cannot be
            // remembered in it; the clearing has to work without that knowledge.
            GameSearchHooks hooks(g);  // one per turn
            hooks.ClearBestLine(g.search);
            // Printed after ClearBestLine, which blanks columns 29 to 80, and before the counter
            // is drawn, so that the last check can tell whether the counter's clearing stops at
            // column 28.
            Screen().Locate(row, 29);
            Screen().Print("BEST MOVE");
            g.search.Evals[0] = count;
            hooks.ShowEvalsNow(g.search);
        }
        EXPECT_EQ(Text(row, 1, 28),
                  EvalsText(c.next) + std::string(28 - EvalsText(c.next).size(), ' '));
    }
    EXPECT_EQ(Text(row, 29, 9), "BEST MOVE") << "the message line is not the counter's";
}

using EvalCounterTest = SlowClockTest;

TEST_F(EvalCounterTest, MovesWhileTheSearchRuns) {
    SetUpGame(6, 8, WHITE, 4);
    GameSearchHooks hooks(g);
    LoadPosition(g.play, g.position, WHITE);
    SearchInGame(g.play, g.search, 4, hooks);
    std::vector<std::string> counts;
    for (const Presented& shot : presented) {
        const std::string field = shot.rows[MsgRow(WHITE) - 1].substr(0, 15);
        // Many screens in a row carry the same count, so a field is kept only when it differs from
        // the last one kept. The test for the label skips screens on which the counter is not
        // drawn yet. ShowEvalsNow is not called here, so the counts come from the search itself.
        if (field.rfind("EVALS:", 0) == 0 && (counts.empty() || counts.back() != field)) {
            counts.push_back(field);
        }
    }
    EXPECT_GE(counts.size(), 3u) << "the player sees the count grow";
}

// The first place is the message line from column 29 on. The others are ten columns wide and lie
// below it, leaving two rows free: place 2 is on row 7 + 2 + 1 = 10 and place 10 on row 18. The
// surviving # in column 11 shows that no more than ten columns are blanked.
TEST_F(ThinkingDisplayTest, SearchStartClearsTheTenPlaces) {
    SetUpGame(4, 4, WHITE);  // WHITE's line is above the board, row 7
    for (int row = 7; row <= 18; ++row) {
        Screen().Locate(row, 1);
        Screen().Print(std::string(80, '#'));
    }
    GameSearchHooks hooks(g);
    hooks.ClearBestLine(g.search);
    EXPECT_EQ(Text(7, 29, 52), std::string(52, ' '));
    EXPECT_EQ(Text(7, 1, 28), std::string(28, '#')) << "the counter's place is left";
    for (int place = 2; place <= 10; ++place) {
        EXPECT_EQ(Text(7 + place + 1, 1, 11), std::string(10, ' ') + "#") << "place " << place;
    }
}

TEST_F(ThinkingDisplayTest, BestLineShowsDepthMinusOneMoves) {
    SetUpGame(4, 4, WHITE, 2);  // MaxDepth 3
    GameSearchHooks hooks(g);
    LoadPosition(g.play, g.position, WHITE);
    SearchInGame(g.play, g.search, 2, hooks);
    ASSERT_EQ(g.search.Depth, 3);
    const SearchState& s = g.search;
    // The figure shown is the change against the present balance, not the raw score: the search's
    // score less WHITE's lead before the move.
    const int gain = s.BestScore - (g.play.SideScore[WHITE] - g.play.SideScore[BLACK]);
    const Move& best = s.BestMove;
    const std::string place1 =
        "BEST MOVE (2): " +
        FormatMove(g, WHITE, best.FromRow, best.FromCol, best.ToRow, best.ToCol) + " (" +
        (gain < 0 ? "-" : "") + std::to_string(std::abs(gain)) + ")";
    EXPECT_EQ(Text(7, 29, 52), place1 + std::string(52 - place1.size(), ' '));
    EXPECT_EQ(Fg(7, 29), g.colours.WhiteColor + g.colours.BrightAdd);
    EXPECT_TRUE(std::regex_match(Text(10, 1, 10), std::regex("[1-4],[1-4]->[1-4],[1-4]  ")))
        << Text(10, 1, 10);
    // The reply in place 2 is BLACK's move, yet it is drawn in WHITE's colour: the whole line
    // takes the colour of the side that is thinking.
    EXPECT_EQ(Fg(10, 1), g.colours.WhiteColor + g.colours.BrightAdd);
    EXPECT_EQ(Text(11, 1, 10), std::string(10, ' ')) << "two moves at depth 3";
}

// BLACK wins at once by stepping from 2,4 to 1,4, which fills row 1. The search then stops at
// depth 1, and depth minus one leaves no move to show.
TEST_F(ThinkingDisplayTest, BestLineStaysBlankWhenTheFirstIterationDecides) {
    SetUpGame(4, 4, BLACK);  // BLACK's line is below the board, row 20
    Place({"BBB.", "...B", "W...", ".WWW"});
    GameSearchHooks hooks(g);
    LoadPosition(g.play, g.position, BLACK);
    SearchInGame(g.play, g.search, 1, hooks);
    ASSERT_EQ(g.search.Depth, 1);
    ASSERT_EQ(g.search.Best[1], kWon);
    EXPECT_EQ(g.search.BestMove, (Move{1, 2, 4, 1, 4}));
    EXPECT_EQ(Text(20, 29, 52), std::string(52, ' '));
    for (int place = 2; place <= 10; ++place) {
        // For BLACK the places run upwards from the message line and start in column 12: place 2
        // is on row 17, place 10 on row 9.
        EXPECT_EQ(Text(20 - place - 1, 12, 10), std::string(10, ' '));
    }
}

// WHITE leads by 100 - 40 = 60, so a best value of 45 is shown as 45 - 60 = -15 and 1060 as 1000.
// Depth 2 gives a line of one move, hence the (1).
TEST_F(ThinkingDisplayTest, GainFigureCarriesItsOwnSign) {
    SetUpGame(4, 4, WHITE);
    g.play.SideScore = {0, 100, 40};
    g.search.Depth = 2;
    g.search.MaxDepth = 2;
    g.search.BestLine[1] = Move{1, 1, 2, 2, 2};
    struct Case {
        int best;
        std::string text;
    } cases[] = {{45, "BEST MOVE (1): 1,2->2,2 (-15)"},
                 {60, "BEST MOVE (1): 1,2->2,2 (0)  "},
                 {1060, "BEST MOVE (1): 1,2->2,2 (1000)"}};
    GameSearchHooks hooks(g);
    for (const Case& c : cases) {
        g.search.Best[1] = static_cast<int16_t>(c.best);
        hooks.ShowBestLine(g.search);
        EXPECT_EQ(Text(7, 29, c.text.size()), c.text);
    }
}

TEST_F(ThinkingDisplayTest, ALineEndingEarlyLeavesItsLaterPlacesBlank) {
    SetUpGame(4, 4, WHITE);
    g.search.Depth = 4;
    g.search.MaxDepth = 4;
    g.search.Best[1] = kWon;
    g.search.BestLine[1] = Move{1, 1, 2, 2, 2};
    g.search.BestLine[2] = Move{1, 4, 1, 3, 1};
    // Depth 4 leaves room for three moves. Kind 0 alone marks the end; the coordinates are filled
    // in to show that they are not printed.
    g.search.BestLine[3] = Move{0, 2, 2, 3, 2};  // the line ends after two moves
    Screen().Locate(11, 1);
    Screen().Print("##########");  // left by an earlier line
    GameSearchHooks hooks(g);
    hooks.ShowBestLine(g.search);
    EXPECT_EQ(Text(10, 1, 10), "4,1->3,1  ");
    EXPECT_EQ(Text(11, 1, 10), std::string(10, ' '));
}

// The keyboard check reads a key typed just before it; the answers to its
// questions are typed half a second apart after it.
class CheckKeysTest : public ComputerTest {
  protected:
    // A best move must be present, since Esc asks its question only when there is one to offer.
    void SetUp() override {
        SetUpGame(4, 4, BLACK);
        g.search.BestMove = Move{1, 4, 1, 3, 1};
    }
    // Idle has to run between typing and checking, or the key would not be in the buffer yet. The
    // answers are timed from after that, the first half a second later, so they arrive while the
    // question is waiting.
    void Check(int key, std::initializer_list<int> answers = {}) {
        sim.backend.KeyAt(Now(), key);
        sim.machine.Idle();  // the key waits in the buffer
        double at = Now() + 0.5;
        for (int answer : answers) {
            sim.backend.KeyAt(at, answer);
            at += 0.5;
        }
        GameSearchHooks hooks(g);
        hooks.CheckKeys(g.search);
    }
};

TEST_F(CheckKeysTest, EscOffersTheBestMove) {
    struct Case {
        int answer;
        StopCause reason;
    } cases[] = {{'y', StopCause::PlayBestMove}, {'N', StopCause::Escape}};
    for (const Case& c : cases) {
        g.search.StopThink = false;
        presented.clear();
        // The recorded tones pile up over both cases and are not reset, so only those after this
        // mark are compared. 1900 belongs to the question, since an Esc without one sounds just
        // 1666.
        const std::size_t tonesBefore = TonesHz().size();
        Check(KeyEsc, {c.answer});
        EXPECT_TRUE(g.search.StopThink);
        EXPECT_EQ(g.search.StopReason, c.reason);
        // The question stands in the line of the side not to move.
        EXPECT_TRUE(SeenOn(MsgRow(WHITE), "ACCEPT CURRENT BEST MOVE (Y/N)? "));
        EXPECT_EQ(Text(MsgRow(WHITE), 29, 52), std::string(52, ' ')) << "and is cleared again";
        const std::vector<double> hz = TonesHz();
        EXPECT_EQ(std::vector<double>(hz.begin() + tonesBefore, hz.end()),
                  (std::vector<double>{1900, 1666}));
    }
}

// An empty Move has kind 0, so there is nothing to accept: the search stops at once and no answer
// needs to be typed.
TEST_F(CheckKeysTest, EscBeforeAnyBestMoveOnlyStops) {
    g.search.BestMove = Move{};
    Check(KeyEsc);
    EXPECT_TRUE(g.search.StopThink);
    EXPECT_EQ(g.search.StopReason, StopCause::Escape);
    EXPECT_FALSE(Seen("ACCEPT CURRENT BEST MOVE"));
    EXPECT_EQ(TonesHz(), (std::vector<double>{1666}));
}

TEST_F(CheckKeysTest, ExclamationMarkAbortsTheGameOnYes) {
    Check('!', {'n'});
    EXPECT_FALSE(g.search.StopThink) << "the search goes on";
    EXPECT_TRUE(SeenOn(MsgRow(BLACK), "ABORT GAME AND START ANOTHER (Y/N)? "));
    // Taken after the refused question, so that its tone is not counted with those of the second
    // one.
    const std::size_t tonesBefore = TonesHz().size();

    Check('!', {'Y'});
    EXPECT_TRUE(g.search.StopThink);
    EXPECT_EQ(g.search.StopReason, StopCause::AbortGame);
    EXPECT_EQ(TonesHz().size() - tonesBefore, 1u + 7u) << "the question's tone and the melody";
}

// The quit request goes before the key: although Esc is waiting and a best move exists, neither
// the question nor a tone appears.
TEST_F(CheckKeysTest, QuitStopsWithoutAQuestion) {
    g.match.QuitRequested = true;
    Check(KeyEsc);
    EXPECT_TRUE(g.search.StopThink);
    EXPECT_EQ(g.search.StopReason, StopCause::Quit);
    EXPECT_FALSE(Seen("ACCEPT CURRENT BEST MOVE"));
    EXPECT_TRUE(TonesHz().empty());
}

TEST_F(CheckKeysTest, OtherKeysAreIgnored) {
    // The y is included because it means something only as the answer to a question, not on its
    // own.
    for (int key : {int{'x'}, KeyEnter, int{'y'}, int{' '}}) {
        Check(key);
        EXPECT_FALSE(g.search.StopThink) << key;
    }
    EXPECT_EQ(sim.machine.InKey(), kNoKey) << "each check consumed its key";
    EXPECT_TRUE(TonesHz().empty());
}

TEST_F(ThinkingDisplayTest, TryLineWindowDimmingAndStatus) {
    SetUpGame(6, 8, WHITE);
    PlayState& e = g.play;
    LoadPosition(e, g.position, WHITE);
    CopyPly(e, 1);
    // The search state is filled in by hand, so each figure can be traced to the screen: index 3
    // of 12 appears as 3/12, followed by the squares of entry 3. The flag passed to ShowTry
    // becomes the T or F at the end.
    e.MoveLists[1].Count = 12;
    e.MoveLists[1].Entries[3] = Move{1, 2, 3, 3, 3};
    e.MoveLists[2].Count = 7;
    e.MoveLists[2].Entries[7] = Move{1, 6, 1, 5, 2};
    SearchState& s = g.search;
    s.TryIndex[1] = 3;
    s.TryIndex[2] = 7;
    s.Lo[1] = -32767;
    s.Hi[1] = 32767;
    s.Value[1] = -25;
    s.Best[1] = 40;
    // With both rows filled beforehand, the # in column 23 shows that a try line covers exactly 22
    // columns.
    for (int row = 4; row <= 5; ++row) {
        Screen().Locate(row, 1);
        Screen().Print(std::string(80, '#'));
    }
    GameSearchHooks hooks(g);
    hooks.ShowTry(e, s, 1, true);
    hooks.ShowTry(e, s, 2, false);
    EXPECT_EQ(Text(4, 1, 23), "W 1  3/12 2 3 -> 3 3 T#");
    EXPECT_EQ(Text(5, 1, 23), "B 2  7/ 7 6 1 -> 5 2 F#");
    EXPECT_EQ(Fg(4, 1), g.colours.TextColor + g.colours.BrightAdd);
    EXPECT_EQ(Fg(5, 1), g.colours.ColRed + g.colours.BrightAdd);

    // On an 8-column board the window starts at column 70 and is cut at 80.
    hooks.ShowWindow(s, 1);
    // The window needs 14 columns but only 11 are left from column 70 on, so 32767 is cut to 327.
    EXPECT_EQ(Text(4, 70, 11), "-32767  327");
    EXPECT_EQ(Fg(4, 70), g.colours.ColCyan);
    EXPECT_EQ(Text(5, 1, 1), "B") << "nothing runs over into the next row";

    hooks.DimTry(1);
    EXPECT_EQ(Fg(4, 1), g.colours.TextColor);
    EXPECT_EQ(Fg(4, 22), g.colours.TextColor);
    EXPECT_EQ(Fg(5, 1), g.colours.ColRed + g.colours.BrightAdd) << "deeper plies stay bright";
    hooks.DimTry(2);
    EXPECT_EQ(Fg(5, 1), g.colours.ColRed);
    EXPECT_EQ(CellBg(Screen(), 5, 1), g.colours.Background);
    EXPECT_EQ(Fg(4, 70), g.colours.ColCyan) << "the window is not dimmed";

    hooks.ShowStatus(s, 1);
    EXPECT_EQ(Text(2, 1, 45), "L: 1 Q:   -25 LO:-32767 HI: 32767 BEST:    40");
    EXPECT_EQ(Fg(2, 1), g.colours.TextColor + g.colours.BrightAdd);
}

TEST_F(ThinkingDisplayTest, WindowOnANarrowBoardIsWhole) {
    SetUpGame(4, 5, WHITE);
    g.search.Lo[2] = -40;
    g.search.Hi[2] = 1200;
    GameSearchHooks hooks(g);
    hooks.ShowWindow(g.search, 2);
    // Five board columns put the window at column 5 * 5 + 30 = 55. Each bound is right-aligned in
    // six places with a blank after it, 14 characters together.
    EXPECT_EQ(Text(9, 55, 14), "   -40   1200 ");
}

TEST_F(ThinkingDisplayTest, MakeTryProblemShowsTheMoveAndWaits) {
    SetUpGame(4, 4, BLACK);
    PlayState& e = g.play;
    LoadPosition(e, g.position, BLACK);
    CopyPly(e, 1);
    CopyPly(e, 2);
    e.MoveLists[2].Count = 12;
    e.MoveLists[2].Entries[3] = Move{1, 1, 2, 2, 2};
    g.search.TryIndex[2] = 3;
    // MakeTryProblem returns only after a key, so one must be in the script before the call.
    sim.backend.KeyAt(Now() + 2, ' ');
    GameSearchHooks hooks(g);
    hooks.MakeTryProblem(e, g.search, 2);
    EXPECT_GE(Now(), 2) << "waits for a key";
    // BLACK moves at ply 1, so ply 2 belongs to WHITE, player 1. The move is entry 3 of that ply's
    // list, picked by TryIndex. The text takes 59 columns and the 21 blanks fill the row to 80.
    EXPECT_EQ(Row(2),
              "MAKETRY PROB PLAYER 1 LEVEL 2:   3/ 12  1  2 ->  2  2 -1  0" + std::string(21, ' '));
}

}  // namespace
}  // namespace hj
