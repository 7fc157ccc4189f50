// Move entry by keyboard and mouse: squares, echo, restarts, commands and the
// hand-over to the computer.
#include <vector>

#include "interaction/board_geometry.h"
#include "interaction/human_move.h"
#include "interaction/init_display.h"
#include "interaction_fixture.h"
#include "platform/waits.h"

namespace hj {
namespace {

// Plays whole move entries through HumanMove, with keys and clicks scheduled on the simulated
// clock, and checks the resulting position, BestMove and message line. StartGame sets up the board
// and installs a hook that collects the mover's line as it changes, so SawLine can look back at
// prompts that have since been overwritten. HumanMove returns true when a move was played and
// false when the entry ended otherwise; GameOver then tells a finished game from a quit or a
// change of player. Input must be queued before the call, which blocks until the entry is over.
class MoveEntryTest : public InteractionTest {
  protected:
    // A rule-ONE game with WHITE (keyboard) to move; every presented version of
    // the mover's message line is kept.
    void StartGame(int rows, int cols, bool whiteAtBottom = false) {
        SetUpGame(rows, cols, true, whiteAtBottom);
        g.match.SoundOn = false;
        // Looking up the line on each present lets the hook follow SideToMove when a test changes
        // it. Equal neighbours are stored once, so adjacent entries in lines are real changes of
        // the text.
        sim.backend.SetPresentHook([this](const TextScreen& screen, const MouseDriver&) {
            int row = 0, col = 0;
            MsgPos(g, g.match.SideToMove, row, col);
            const std::string line = RowText(screen, row, 29, 52);
            if (lines.empty() || lines.back() != line) lines.push_back(line);
        });
    }
    // Matches the start of a line only. Trailing blanks in the argument therefore assert that
    // nothing follows, as in "YOUR MOVE? 1,3-  ".
    bool SawLine(const std::string& start) const {
        for (const std::string& line : lines) {
            if (line.compare(0, start.size(), start) == 0) return true;
        }
        return false;
    }
    // Records BestMove whenever F5 is pressed during the entry.
    void RecordBestMoveOnF5() {
        // The trap runs while HumanMove is still waiting for input, which gives a view of BestMove
        // between two attempts.
        sim.machine.BindTrap(Trap::F5, [this] { recorded.push_back(g.search.BestMove); });
        sim.machine.SetTrap(Trap::F5, TrapMode::On);
    }
    // Takes board rows, not the rows seen on the screen, and expects a WHITE piece, stored as -1.
    void ExpectMoved(int fromRow, int fromCol, int toRow, int toCol) {
        EXPECT_EQ(g.position[fromRow][fromCol], 0);
        EXPECT_EQ(g.position[toRow][toCol], -1);
        EXPECT_EQ(g.search.BestMove,
                  (Move{1, static_cast<int16_t>(fromRow), static_cast<int16_t>(fromCol),
                        static_cast<int16_t>(toRow), static_cast<int16_t>(toCol)}));
    }
    std::vector<std::string> lines;
    std::vector<Move> recorded;
};

TEST_F(MoveEntryTest, TypedMoveIsEchoedAndPlayed) {
    StartGame(4, 4);
    // A square is typed as two digits, row then column; the comma and the dash in the echo are
    // added by the entry.
    sim.backend.TypeAt(0.5, "12");
    sim.backend.TypeAt(1.5, "22");
    EXPECT_TRUE(HumanMove(g, g.position));
    EXPECT_TRUE(SawLine("YOUR MOVE? 1,2-2,2"));
    ExpectMoved(1, 2, 2, 2);
    // Once played, the prompt gives way to the announcement, which uses an arrow instead of the
    // dash.
    EXPECT_EQ(Text(7, 29, 12), "1,2->2,2    ");
    EXPECT_EQ(Fg(7, 29), g.colours.WhiteColor + g.colours.BrightAdd);
    EXPECT_EQ(Char(SquareRow(2), SquareCol(2)), 2) << "the board is redrawn";
    EXPECT_FALSE(g.mouse.MouseVisible);
}

TEST_F(MoveEntryTest, DigitsBeyondTheBoardAreIgnored) {
    StartGame(4, 6);
    // What remains is 1 for the row and 1 for the column. In the second batch 7 is too high for a
    // row and z is no digit, which leaves 2,1.
    sim.backend.TypeAt(0.5, "591781");  // 5 and 9 are no rows, 7 and 8 no columns
    sim.backend.TypeAt(2.0, "7z21");
    EXPECT_TRUE(HumanMove(g, g.position));
    EXPECT_FALSE(SawLine("YOUR MOVE? 5"));
    EXPECT_FALSE(SawLine("YOUR MOVE? 1,7"));
    EXPECT_TRUE(SawLine("YOUR MOVE? 1,1-2,1"));
    ExpectMoved(1, 1, 2, 1);
}

TEST_F(MoveEntryTest, EscapeAndZeroStartTheMoveAgain) {
    StartGame(4, 4);
    RecordBestMoveOnF5();
    sim.backend.TypeAt(0.5, "13");
    sim.backend.KeyAt(1.5, KeyEsc);
    // Falls between ESC and the next digit, so the trap sees what ESC left behind.
    sim.backend.KeyAt(2.0, KeyF(5));
    sim.backend.TypeAt(2.5, "1");
    // The zero drops the lone 1 typed before it; otherwise the following 14 would be read as
    // column 1 and row 4.
    sim.backend.KeyAt(3.0, '0');
    sim.backend.TypeAt(3.5, "14");
    sim.backend.TypeAt(4.5, "24");
    EXPECT_TRUE(HumanMove(g, g.position));
    EXPECT_TRUE(SawLine("YOUR MOVE? 1,3-  "));
    EXPECT_TRUE(SawLine("YOUR MOVE? 1  "));
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].FromRow, 1) << "the accepted origin is kept after ESC";
    EXPECT_EQ(recorded[0].FromCol, 3);
    ExpectMoved(1, 4, 2, 4);
}

TEST_F(MoveEntryTest, RejectedSquaresRestartThePrompt) {
    StartGame(4, 4);
    // F5 is pressed after the fourth refusal and before the good move, so the single record shows
    // the state a refusal by the rules leaves.
    RecordBestMoveOnF5();
    sim.backend.TypeAt(0.5, "21");    // empty origin
    sim.backend.TypeAt(1.5, "41");    // BLACK's piece
    sim.backend.TypeAt(2.5, "1112");  // destination holds a piece
    sim.backend.TypeAt(4.0, "1131");  // two rows: the rules refuse it
    sim.backend.KeyAt(5.5, KeyF(5));
    sim.backend.TypeAt(6.0, "1121");
    EXPECT_TRUE(HumanMove(g, g.position));
    // The dash appears once an origin is accepted, so its absence shows that the square was
    // refused as an origin and not later as part of a move.
    EXPECT_FALSE(SawLine("YOUR MOVE? 2,1-"));
    EXPECT_FALSE(SawLine("YOUR MOVE? 4,1-"));
    EXPECT_TRUE(SawLine("YOUR MOVE? 1,1-1,2"));
    EXPECT_TRUE(SawLine("YOUR MOVE? 1,1-3,1"));
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0], (Move{1, 0, 0, 0, 0})) << "a refused move clears the squares";
    ExpectMoved(1, 1, 2, 1);
}

TEST_F(MoveEntryTest, RowsAreCountedFromTheTopOfTheScreen) {
    StartGame(5, 4, true);
    sim.backend.TypeAt(0.5, "51");
    sim.backend.TypeAt(1.5, "42");
    EXPECT_TRUE(HumanMove(g, g.position));
    // With WHITE at the bottom of 5 rows, screen row 5 is board row 5 + 1 - 5 = 1 and screen row 4
    // is board row 2. Columns are not mirrored.
    ExpectMoved(1, 1, 2, 2);
    EXPECT_EQ(Text(21, 29, 8), "5,1->4,2");
}

TEST_F(MoveEntryTest, ClicksOnSquaresEnterThem) {
    StartGame(4, 4);
    sim.backend.ClickAt(0.5, 7, 40);                               // the message line: ignored
    sim.backend.ClickAt(1.0, SquareRow(1), 28);                    // left of the board
    sim.backend.ClickAt(1.5, SquareRow(1), SquareCol(3));          // origin
    // Top row and last column of the square: any of its 3 by 5 cells counts, not just the middle
    // one.
    sim.backend.ClickAt(2.5, SquareRow(2) - 1, SquareCol(4) + 2);  // a corner cell of 2,4
    EXPECT_TRUE(HumanMove(g, g.position));
    EXPECT_TRUE(SawLine("YOUR MOVE? 1,3-2,4"));
    ExpectMoved(1, 3, 2, 4);
}

TEST_F(MoveEntryTest, AClickReplacesAHalfTypedSquare) {
    StartGame(4, 4);
    // The 3 would be the row of an origin; the click supplies both numbers, so the digit must
    // vanish instead of pairing with the click.
    sim.backend.TypeAt(0.5, "3");
    sim.backend.ClickAt(1.0, SquareRow(1), SquareCol(2));
    sim.backend.TypeAt(2.0, "2");
    sim.backend.ClickAt(2.5, SquareRow(2), SquareCol(1));
    EXPECT_TRUE(HumanMove(g, g.position));
    EXPECT_TRUE(SawLine("YOUR MOVE? 1,2-2,1  "));
    ExpectMoved(1, 2, 2, 1);
}

TEST_F(MoveEntryTest, AClickIsReadBeforeAKeyOfTheSamePass) {
    StartGame(4, 4);
    sim.backend.ClickAt(0.5, SquareRow(1), SquareCol(1));
    // Due at the same moment as the click. With the click first, 1,1 is the origin and the 2 opens
    // the destination. The other way round, the click would replace the 2 and the final 1 would
    // leave the destination incomplete.
    sim.backend.KeyAt(0.5, '2');
    sim.backend.KeyAt(1.5, '1');
    EXPECT_TRUE(HumanMove(g, g.position));
    EXPECT_TRUE(SawLine("YOUR MOVE? 1,1-2,1"));
    ExpectMoved(1, 1, 2, 1);
}

TEST_F(MoveEntryTest, SwitchingTheSideToTheComputerEndsTheEntry) {
    for (Trap trap : {Trap::F3, Trap::F4}) {
        SimMachine fresh;
        Game game(fresh.machine);
        game.match.ColorMode = true;
        MouseInit(game);
        InitDisplay(game);
        SetBoardSize(game.play.Rules, 4, 4);
        NewGame(game.play.Rules, game.position);
        const int side = trap == Trap::F3 ? WHITE : BLACK;
        game.match.SideToMove = static_cast<int16_t>(side);
        game.match.PlayerType[side] = kKeyboardPlayer;
        fresh.machine.BindTrap(trap, [&game, side] {
            // 3 minus the value swaps 1 and 2, so the same key switches back and forth.
            game.match.PlayerType[side] = static_cast<int16_t>(3 - game.match.PlayerType[side]);
        });
        fresh.machine.SetTrap(trap, TrapMode::On);
        fresh.backend.TypeAt(0.5, "1");
        fresh.backend.KeyAt(1.0, side == WHITE ? KeyF(3) : KeyF(4));
        const Position before = game.position;
        // False with GameOver unset means the turn is still open and now belongs to the other kind
        // of player.
        EXPECT_FALSE(HumanMove(game, game.position));
        EXPECT_FALSE(game.match.GameOver);
        // Row 0 holds header figures such as the piece counts, so the comparison starts at the
        // first board row.
        for (int r = 1; r < kGridRows; ++r) EXPECT_EQ(game.position[r], before[r]) << r;
        EXPECT_FALSE(game.mouse.MouseVisible);
        // The half-typed origin must not hold up the return: the switch comes at 1.0 s and the
        // entry is over within half a second.
        EXPECT_LT(fresh.machine.Now(), 1.5);
    }
}

TEST_F(MoveEntryTest, ConfirmedQuitEndsTheEntry) {
    StartGame(4, 4);
    // The handler sets the flag directly, with no question asked, so the test covers just how the
    // entry reacts to it.
    sim.machine.BindTrap(Trap::F1, [this] { g.match.QuitRequested = true; });
    sim.machine.SetTrap(Trap::F1, TrapMode::On);
    sim.backend.KeyAt(0.5, KeyF(1));
    EXPECT_FALSE(HumanMove(g, g.position));
    EXPECT_FALSE(g.match.GameOver);
}

TEST_F(MoveEntryTest, ResignAndAbortCommands) {
    struct Case {
        const char* keys;
        bool over;
        int winner;
    } cases[] = {{"ryy", true, BLACK}, {"Fyy", true, BLACK}, {"xyy", true, 0}, {"Qyy", true, 0}};
    for (const Case& c : cases) {
        lines.clear();
        StartGame(4, 4);
        // The cases share one game and StartGame leaves the result fields alone, so the previous
        // case's ending is cleared by hand.
        g.match.GameOver = false;
        g.match.Winner = 0;
        // The first letter is the command, in either case, and the two y answer its two questions.
        // Resigning gives BLACK the win because WHITE is to move.
        sim.backend.TypeAt(sim.machine.Now() + 0.5, c.keys, 0.3);
        EXPECT_FALSE(HumanMove(g, g.position)) << c.keys;
        EXPECT_EQ(g.match.GameOver, c.over) << c.keys;
        EXPECT_EQ(g.match.Winner, c.winner) << c.keys;
    }
}

TEST_F(MoveEntryTest, RefusedResignationGoesBackToTheMove) {
    StartGame(4, 4);
    // The 1 is half a square, r asks, y passes the first question and n refuses the second.
    sim.backend.TypeAt(0.5, "1ryn", 0.3);
    // The full move is typed again, since a refused resignation drops the earlier 1. Had it
    // stayed, these digits would read as 1,1-1,2.
    sim.backend.TypeAt(2.5, "1121");
    EXPECT_TRUE(HumanMove(g, g.position));
    EXPECT_TRUE(SawLine("ARE YOU SURE (Y/N)? "));
    EXPECT_FALSE(g.match.GameOver);
    ExpectMoved(1, 1, 2, 1);
}

TEST_F(MoveEntryTest, AbortAndStartAnother) {
    StartGame(4, 4);
    g.match.SoundOn = true;
    // Answered N, the half-entered move comes back and entry goes on.
    sim.backend.TypeAt(0.5, "1!");
    sim.backend.TypeAt(1.5, "n");
    // Completes the origin begun before the question: the first 1 is still there as the row, so
    // this one is the column.
    sim.backend.TypeAt(2.0, "1");
    sim.backend.TypeAt(3.0, "21");
    EXPECT_TRUE(HumanMove(g, g.position));
    // The line shown after the question is the one shown before it.
    std::size_t asked = 0;
    while (asked < lines.size() && !lines[asked].starts_with("ABORT GAME AND START")) ++asked;
    // Both neighbours of the question are compared below, so it may be neither the first nor the
    // last line recorded.
    ASSERT_TRUE(asked > 0 && asked + 1 < lines.size());
    EXPECT_EQ(lines[asked - 1].substr(0, 13), "YOUR MOVE? 1 ");
    EXPECT_EQ(lines[asked + 1], lines[asked - 1]);
    EXPECT_TRUE(SawLine("YOUR MOVE? 1,1-2,1"));
    ExpectMoved(1, 1, 2, 1);

    // Answered Y, the game ends without a winner after the melody.
    g.match.SideToMove = BLACK;
    // HumanMove gives up a side that belongs to the computer, so BLACK must be a keyboard player
    // for its keys to be read.
    g.match.PlayerType[BLACK] = kKeyboardPlayer;
    const std::size_t notesBefore = sim.backend.Notes().size();
    sim.backend.TypeAt(sim.machine.Now() + 0.5, "!y", 0.3);
    EXPECT_FALSE(HumanMove(g, g.position));
    EXPECT_TRUE(g.match.GameOver);
    EXPECT_EQ(g.match.Winner, 0);
    EXPECT_GE(sim.backend.Notes().size(), notesBefore + 8) << "the melody was played";
    EXPECT_EQ(sim.machine.speaker.NotesQueued(), 0) << "and waited for";
}

TEST_F(MoveEntryTest, DrawOfferDuringEntry) {
    StartGame(4, 4);
    g.match.PauseTime = 0.2f;
    // Equal figures for both sides make the game even, which is what lets the offer be accepted.
    g.play.SideScore = {0, 0, 0};
    sim.backend.TypeAt(0.5, "dy", 0.3);
    EXPECT_FALSE(HumanMove(g, g.position));
    EXPECT_TRUE(g.match.GameOver) << "the computer accepts an even game";
    EXPECT_FALSE(g.draw.DrawOffered);

    // While a refusal is in force "D" is ignored.
    lines.clear();
    // The accepted draw ended the game; the flag is cleared so the same board can be used for
    // another entry.
    g.match.GameOver = false;
    g.draw.DrawRefused = true;
    sim.backend.TypeAt(sim.machine.Now() + 0.5, "D");
    sim.backend.TypeAt(sim.machine.Now() + 1.0, "1121");
    EXPECT_TRUE(HumanMove(g, g.position));
    EXPECT_FALSE(SawLine("OFFER A DRAW"));
}

TEST_F(MoveEntryTest, PromptAndMoveTones) {
    StartGame(4, 4);
    g.match.SoundOn = true;
    sim.backend.TypeAt(0.5, "1121");
    EXPECT_TRUE(HumanMove(g, g.position));
    const std::vector<Note> tones = sim.backend.Tones();
    // Tones leaves out rests and Notes keeps them, so three tones, each followed by a rest, make
    // the six notes checked below.
    ASSERT_EQ(tones.size(), 3u);
    EXPECT_EQ(tones[0].frequency_hz, 100);
    EXPECT_NEAR(tones[0].length_s, 0.5 / 18.2, 1e-9);
    const int entered = static_cast<int>(tones[1].frequency_hz);
    EXPECT_TRUE(entered == 57 || entered == 65 || entered == 73 || entered == 81) << entered;
    const int shown = static_cast<int>(tones[2].frequency_hz);
    // The pitch is 155 plus 4 times a number from 1 to 10: 159 is the lowest, 195 the highest.
    EXPECT_TRUE(shown >= 159 && shown <= 195 && (shown - 155) % 4 == 0) << shown;
    const std::vector<Note> notes = sim.backend.Notes();
    ASSERT_EQ(notes.size(), 6u);
    EXPECT_NEAR(notes[1].length_s, 0.1 / 18.2, 1e-9);
}

TEST_F(MoveEntryTest, PauseAndWaitKeyServiceEvents) {
    StartGame(4, 4);
    int timerRuns = 0;
    sim.machine.BindTrap(Trap::Timer, [&] { ++timerRuns; });
    sim.machine.SetTrap(Trap::Timer, TrapMode::On);
    const double start = sim.machine.Now();
    Pause(g.m, 2.5);
    // The tolerance is slightly more than one clock tick, 1 / 18.2 = 0.055 s.
    EXPECT_NEAR(sim.machine.Now() - start, 2.5, 0.06);
    EXPECT_GE(timerRuns, 2);

    sim.machine.PushKey('a');
    sim.backend.KeyAt(sim.machine.Now() + 1.0, 'b');
    sim.backend.KeyAt(sim.machine.Now() + 1.1, 'c');
    WaitKey(g.m);
    // An empty result means WaitKey removed b itself and did not leave it for the next reader.
    EXPECT_EQ(sim.machine.InKey(), kNoKey) << "'a' was discarded before, 'b' taken";
    sim.machine.Idle();
    // c arrived after the wait was over and must still be there to read.
    EXPECT_EQ(sim.machine.NextKey(), 'c');
}

}  // namespace
}  // namespace hj
