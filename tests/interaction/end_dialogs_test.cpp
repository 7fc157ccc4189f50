// Resign, abort, and abort-and-start-another.
#include "interaction/end_dialogs.h"

#include "interaction/init_display.h"
#include "interaction/message_lines.h"
#include "interaction_fixture.h"

namespace hj {
namespace {

using EndDialogTest = InteractionTest;

// Drives the confirmation dialogs with scheduled keys on a simulated machine and checks the
// outcome, the text left on screen and the tones. ConfirmEnd puts two questions in a row and
// writes GameOver and Winner itself, while AskNewGame returns the letter and leaves the game state
// to its caller. Keys are queued with their times before the dialog is called, because the call
// returns once it has its answer.
TEST_F(EndDialogTest, ResignAndAbortAskTwice) {
    struct Case {
        ConfirmEndKind kind;
        const char* answers;
        bool over;
        int winner;
    } cases[] = {
        {ConfirmEndKind::Resign, "yy", true, WHITE}, {ConfirmEndKind::Resign, "yn", false, 0},
        {ConfirmEndKind::Resign, "n", false, 0},     {ConfirmEndKind::AbortGame, "YY", true, 0},
        {ConfirmEndKind::AbortGame, "yn", false, 0},
    };
    for (const Case& c : cases) {
        // A new machine for each case keeps the note list and the clock from carrying over, so
        // notes[0] belongs to this dialog.
        SimMachine fresh;
        Game game(fresh.machine);
        game.match.ColorMode = true;
        InitDisplay(game);
        SetBoardSize(game.play.Rules, 4, 4);
        game.match.SideToMove = BLACK;
        double t = 0.3;
        for (const char* a = c.answers; *a; ++a, t += 0.3) fresh.backend.KeyAt(t, *a);
        ConfirmEnd(game, c.kind);
        EXPECT_EQ(game.match.GameOver, c.over) << c.answers;
        EXPECT_EQ(game.match.Winner, c.winner) << c.answers;
        const std::string line = RowText(fresh.machine.screen, 20, 29, 30);
        // One letter means the first question was refused and its prompt still stands; two letters
        // mean the second question has replaced it.
        const std::string last =
            std::string(c.answers).size() == 2
                ? "ARE YOU SURE (Y/N)? "
                : (c.kind == ConfirmEndKind::Resign ? "RESIGN (Y/N)? " : "ABORT GAME (Y/N)? ");
        EXPECT_EQ(line.substr(0, last.size()), last);
        // 900 Hz for a tick, half a tick of rest, 900 Hz for half a tick.
        const std::vector<Note> notes = fresh.backend.Notes();
        ASSERT_GE(notes.size(), 4u);
        EXPECT_EQ(notes[0].frequency_hz, 900);
        EXPECT_NEAR(notes[1].length_s, 0.5 / 18.2, 1e-9);
        EXPECT_EQ(notes[2].frequency_hz, 900);
        EXPECT_NEAR(notes[2].length_s, 0.5 / 18.2, 1e-9);
    }
}

TEST_F(EndDialogTest, NewGameQuestionRestoresTheLine) {
    SetUpGame(4, 4);
    // A half-entered move: the prompt in bright white-side colour, a digit in bright white.
    ShowMsg(g, WHITE, "YOUR MOVE? ", SideColourMode::Bright);
    Screen().Color(15, g.colours.Background);
    Screen().Print("2");
    SavedLine before;
    // Characters and attributes are both saved, since the line mixes two colours that a plain text
    // comparison would miss.
    SaveLine(g.m.screen, 7, 29, before, SaveLineMode::Save);

    sim.backend.KeyAt(0.4, 'n');
    EXPECT_EQ(AskNewGame(g), 'N');
    SavedLine after;
    SaveLine(g.m.screen, 7, 29, after, SaveLineMode::Save);
    EXPECT_EQ(after.chars, before.chars);
    EXPECT_EQ(after.attrs, before.attrs);
    ASSERT_FALSE(sim.backend.Tones().empty());
    EXPECT_EQ(sim.backend.Tones().front().frequency_hz, 1600);

    // The clock has moved on during the first question, so the second key is timed from Now().
    sim.backend.KeyAt(sim.machine.Now() + 0.4, 'y');
    EXPECT_EQ(AskNewGame(g), 'Y');
    EXPECT_FALSE(g.match.GameOver) << "the caller acts on the answer";
}

}  // namespace
}  // namespace hj
