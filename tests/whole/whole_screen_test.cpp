// The screen map outside the board: turn line, header, function-key row,
// tally and labels, the QUIT box, and the keys that change settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "whole_program.h"

namespace hj::whole {
namespace {

Options Colour(bool colour) {
    Options options;
    options.colour = colour;
    return options;
}

// A 4 x 4 game of two keyboard players, waiting for WHITE's first move.
WholeProgram& AtFirstMove(WholeProgram& w, std::string_view ruleAnswers = "NNN") {
    // F4 hands BLACK to the keyboard before the questions start. Without it the computer would
    // answer for BLACK, and a second F4 later in a test gives BLACK back to the computer.
    w.Key(KeyF(4));
    return w.Answer(4, 4, ruleAnswers);
}

TEST(ScreenMap, FrameTurnLineAndLabels) {
    WholeProgram w;
    AtFirstMove(w);
    ASSERT_EQ(w.Run(), End::ScriptUsedUp);
    const Colours& c = w.game().colours;

    EXPECT_EQ(w.Text(1, 1, 50), "GAME:    1  ROUND:    1  MOVE:    1  PLAYER: WHITE");
    EXPECT_EQ(w.Fg(1, 1), 7);
    EXPECT_EQ(w.Fg(1, 46), c.WhiteColor);
    EXPECT_EQ(w.Bg(1, 46), 1);
    EXPECT_EQ(w.Text(1, 69, 12), "HOPJIG ONE  ");

    EXPECT_EQ(w.Text(25, 1, 60), "F1=QUIT F2=SOUND F3/F4=WHITE/BLACK   F5=HELP F7/F8=LEVEL (1)");
    EXPECT_EQ(w.Text(24, 1, 79),
              "MATCHES: TIE:     0  WHITE:   0  BLACK:   0 F6=\x02 F9=\x01 "
              "F3:WHITE=KBD F4:BLACK=KBD");
    struct Expected {
        int col, fg, bg;
    };
    // The columns follow from the row text above: MATCHES: and a blank fill 1 to 9, so TIE: starts
    // at 10. Column 67 is the blank just in front of F4:, which carries BLACK's colour as well.
    for (const Expected e : std::vector<Expected>{{1, 5, 1},    // MATCHES:
                                                  {10, 2, 1},   // TIE: in NeutralColor
                                                  {22, 7, 1},   // WHITE: in WhiteColor
                                                  {34, 4, 1},   // BLACK: in BlackColor
                                                  {45, 7, 1},   // F6=
                                                  {48, 7, 1},   // WHITE's face
                                                  {53, 4, 1},   // BLACK's face
                                                  {55, 7, 1},   // F3:WHITE=KBD
                                                  {67, 4, 1}})  // F4:BLACK=KBD
    {
        EXPECT_EQ(w.Fg(24, e.col), e.fg) << "row 24, column " << e.col;
        EXPECT_EQ(w.Bg(24, e.col), e.bg) << "row 24, column " << e.col;
    }
    // The pause time, which starts at 1.0 and is changed with Cursor Up and Down.
    EXPECT_EQ(w.Text(23, 77, 3), "1.0");

    // The title notice, centred on row 2 in black on the background.
    const std::string& title = w.game().titleLine;
    const int start = TextScreen::CentreColumn(static_cast<int>(title.size()));
    EXPECT_EQ(w.Text(2, start, static_cast<int>(title.size())), title);
    EXPECT_EQ(w.Fg(2, start), 0);
    EXPECT_EQ(w.Bg(2, start), 1);

    // WHITE's message line is the row above a 4-row board.
    EXPECT_EQ(w.Text(7, 29, 11), "YOUR MOVE? ");
}

TEST(ScreenMap, MonochromeFrameHasNoColourMarks) {
    WholeProgram w(Colour(false));
    AtFirstMove(w);
    ASSERT_EQ(w.Run(), End::ScriptUsedUp);
    // Columns 44 to 53 hold the F6= and F9= marks with their faces on a colour display; here they
    // stay blank.
    EXPECT_EQ(w.Text(24, 44, 10), std::string(10, ' '));
    for (int col : {1, 10, 22, 34, 55, 67}) EXPECT_EQ(w.Fg(24, col), 7) << col;
    EXPECT_EQ(w.Bg(24, 1), 0);
}

TEST(ScreenMap, HeaderNamesRuleSetAndCaptureOption) {
    struct Case {
        std::string_view answers, header;
    };
    // A Y to the first question brings up the capture question, so the HOPJIG TWO cases need a
    // fourth answer and the HOPJIG ONE case has three.
    for (const Case& k : std::vector<Case>{
             {"NNN", "HOPJIG ONE  "}, {"YNNN", "HOPJIG TWO  "}, {"YNNY", "HOPJIG TWO-C"}}) {
        WholeProgram w;
        AtFirstMove(w, k.answers);
        ASSERT_EQ(w.Run(), End::ScriptUsedUp);
        EXPECT_EQ(w.Text(1, 69, 12), k.header) << k.answers;
    }
}

TEST(ScreenMap, CaptureMarkStaysForARuleOneGameAfterIt) {
    WholeProgram w;
    // Game 1 turns the capture option on and is then aborted. Game 2 is rule one, where the
    // capture question isn't asked, so the option keeps its value and the header still shows -C.
    AtFirstMove(w, "YNNY").Type("XYY").Wait(3).Key(' ').Answer(4, 4, "NNN");
    ASSERT_EQ(w.Run(), End::ScriptUsedUp);
    EXPECT_EQ(w.game().match.GameNumber, 2);
    EXPECT_EQ(w.Text(1, 69, 12), "HOPJIG ONE-C");
}

// The screen is the same with and without a QUIT dialog answered "N" in
// between, apart from the clock fields, and the entry goes on where it was.
TEST(QuitBox, AnsweredNoRestoresTheScreenCellForCell) {
    WholeProgram plain, dialog;
    AtFirstMove(plain).Key('1');
    AtFirstMove(dialog).Key('1').Key(KeyF(1)).Key('N');
    ASSERT_EQ(plain.Run(), End::ScriptUsedUp);
    ASSERT_EQ(dialog.Run(), End::ScriptUsedUp);
    for (int row = 1; row <= TextScreen::kRows; ++row) {
        if (row == 23) continue;  // the clocks
        // The function-key text ends at column 60 while the level is a single digit, so stopping
        // at 62 still compares all of it.
        const int cols = row == 25 ? 62 : TextScreen::kCols;
        for (int col = 1; col <= cols; ++col) {
            ASSERT_EQ(plain.screen().ReadCell(row, col), dialog.screen().ReadCell(row, col))
                << "row " << row << ", column " << col;
        }
    }
    // Equal cells don't prove that the cursor and the current colours came back, and the next
    // digit of the entry depends on them.
    const ScreenState a = plain.screen().SaveState(), b = dialog.screen().SaveState();
    EXPECT_EQ(std::tie(a.row, a.col, a.fg, a.bg), std::tie(b.row, b.col, b.fg, b.bg));
    EXPECT_FALSE(dialog.game().match.QuitRequested);
}

TEST(QuitBox, WhileAskingShowsTheShadedBox) {
    WholeProgram w;
    // Cursor Left is caught by its trap and does not answer the question.
    AtFirstMove(w).Key(KeyF(1)).Key(KeyLeft);
    ASSERT_EQ(w.Run(), End::ScriptUsedUp);
    for (int row = 11; row <= 13; ++row) {
        for (int col = 35; col <= 45; ++col) {
            // The box is 3 rows by 11 columns, and the prompt takes 7 cells of its middle row,
            // which leaves 26 shaded cells to check.
            const bool prompt = row == 12 && col >= 37 && col <= 43;
            if (prompt) continue;
            EXPECT_EQ(w.screen().ReadCell(row, col).ch, 177) << row << "," << col;
            EXPECT_EQ(w.Fg(row, col), 15);
            EXPECT_EQ(w.Bg(row, col), 4);
        }
    }
    EXPECT_EQ(w.Text(12, 37, 7), "QUIT?  ");
    EXPECT_EQ(w.Fg(12, 37), 31);
    EXPECT_EQ(w.Bg(12, 37), 4);
    EXPECT_EQ(w.screen().CursorRow(), 12);
    // "QUIT? " fills columns 37 to 42, so the cursor waits in the next cell.
    EXPECT_EQ(w.screen().CursorCol(), 43);
}

TEST(QuitBox, TwoTonesBeforeTheQuestion) {
    Options sound;
    sound.sound = true;
    WholeProgram w(sound);
    AtFirstMove(w);
    // The time at which F1 will be pressed. Tones that started earlier belong to the questions
    // before the game and are filtered out by it.
    const double before = w.Time();
    w.Key(KeyF(1)).Key('N');
    ASSERT_EQ(w.Run(), End::ScriptUsedUp);
    std::vector<Note> box;
    for (const Note& note : w.sim().Tones()) {
        if (note.start_s >= before) box.push_back(note);
    }
    ASSERT_GE(box.size(), 2u);
    EXPECT_EQ(box[0].frequency_hz, 1900);
    EXPECT_EQ(box[1].frequency_hz, 2000);
    EXPECT_NEAR(box[1].length_s, 1 / 18.2, 1e-3);
}

TEST(QuitBox, MonochromeColours) {
    WholeProgram w(Colour(false));
    AtFirstMove(w).Key(KeyF(1));
    ASSERT_EQ(w.Run(), End::ScriptUsedUp);
    EXPECT_EQ(w.Fg(11, 35), 15);
    EXPECT_EQ(w.Bg(11, 35), 0);
    EXPECT_EQ(w.Fg(12, 37), 16);
    EXPECT_EQ(w.Bg(12, 37), 7);
}

TEST(QuitBox, CtrlDCyclesTheTraceLevelAndAnswersNo) {
    for (int presses : {1, 2, 3, 4}) {
        WholeProgram w;
        AtFirstMove(w);
        // Ctrl-D closes the box, so each further step needs its own F1. The level runs 1, 2, 0, 1
        // for one to four presses, so the last two counts cover the wrap.
        for (int i = 0; i < presses; ++i) w.Key(KeyF(1)).Key(KeyCtrlD);
        ASSERT_EQ(w.Run(), End::ScriptUsedUp);
        EXPECT_EQ(w.game().match.TraceLevel, presses % 3) << presses;
        EXPECT_FALSE(w.game().match.QuitRequested);
        EXPECT_TRUE(w.game().match.GameInProgress);
    }
}

// Presses of a key during move entry, fast.
WholeProgram& Press(WholeProgram& w, int key, int times) {
    // The short gap suits keys that are handled during move entry, not answers to a series of
    // prompts. Afterwards gap_s is set to its default of 1, whatever it was before, and zero
    // presses leave the script time alone.
    w.gap_s = 0.05;
    for (int i = 0; i < times; ++i) w.Key(key);
    w.gap_s = 1;
    return w;
}

TEST(FunctionKeys, F6CyclesWhitesColourPastBlackAndTheMarkColour) {
    // From WHITE 7 (BLACK 4, marks 5): 2, 3, 6, 7, 2. Light squares move off
    // WHITE's colour: cyan 3 becomes grey 7 and grey becomes cyan.
    const std::vector<int> white = {2, 3, 6, 7, 2};
    // The square colour changes only on a clash: the second press makes WHITE 3 and pushes the
    // squares to 7, the third makes WHITE 6 and leaves them there, and the fourth makes WHITE 7
    // and sends them back to 3.
    const std::vector<int> square = {3, 7, 7, 3, 3};
    for (int presses = 1; presses <= 5; ++presses) {
        WholeProgram w;
        Press(AtFirstMove(w), KeyF(6), presses);
        ASSERT_EQ(w.Run(), End::ScriptUsedUp);
        const Colours& c = w.game().colours;
        EXPECT_EQ(c.WhiteColor, white[presses - 1]) << presses;
        EXPECT_EQ(c.SquareColor, square[presses - 1]) << presses;
        EXPECT_EQ(c.BlackColor, 4);
        EXPECT_NE(c.NeutralColor, c.WhiteColor);
        EXPECT_NE(c.NeutralColor, c.BlackColor);
        EXPECT_NE(c.NeutralColor, c.MarkColor);
        EXPECT_EQ(w.Fg(24, 48), c.WhiteColor);
        EXPECT_EQ(w.Fg(24, 22), c.WhiteColor);
        EXPECT_EQ(w.Fg(24, 55), c.WhiteColor);
        EXPECT_EQ(w.Fg(24, 10), c.NeutralColor);
    }
}

TEST(FunctionKeys, F9CyclesBlacksColour) {
    // BLACK starts at 4 and passes over 5, the mark colour, and 7, WHITE's colour, so 6 is
    // followed by 2.
    const std::vector<int> black = {6, 2, 3, 4, 6};
    for (int presses = 1; presses <= 5; ++presses) {
        WholeProgram w;
        Press(AtFirstMove(w), KeyF(9), presses);
        ASSERT_EQ(w.Run(), End::ScriptUsedUp);
        const Colours& c = w.game().colours;
        EXPECT_EQ(c.BlackColor, black[presses - 1]) << presses;
        EXPECT_EQ(c.WhiteColor, 7);
        EXPECT_NE(c.NeutralColor, c.BlackColor);
        EXPECT_EQ(w.Fg(24, 53), c.BlackColor);
        EXPECT_EQ(w.Fg(24, 34), c.BlackColor);
        EXPECT_EQ(w.Fg(24, 67), c.BlackColor);
    }
}

TEST(FunctionKeys, ColourKeysDoNothingInMonochrome) {
    WholeProgram w(Colour(false));
    Press(Press(AtFirstMove(w), KeyF(6), 2), KeyF(9), 2);
    ASSERT_EQ(w.Run(), End::ScriptUsedUp);
    EXPECT_EQ(w.game().colours.WhiteColor, 7);
    EXPECT_EQ(w.game().colours.BlackColor, 7);
    EXPECT_EQ(w.Text(24, 45, 9), std::string(9, ' '));
}

TEST(FunctionKeys, LevelStaysWithinOneToNine) {
    struct Case {
        int f7, f8, level;
    };
    // The level starts at 1. Twelve F8 presses would reach 13 and are held at 9. The last case
    // tests both ends: two F7 presses have to stay at 1, because from -1 nine F8 presses would
    // give only 8.
    for (const Case& k : std::vector<Case>{{1, 0, 1}, {0, 3, 4}, {0, 12, 9}, {2, 9, 9}}) {
        WholeProgram w;
        Press(Press(AtFirstMove(w), KeyF(7), k.f7), KeyF(8), k.f8);
        ASSERT_EQ(w.Run(), End::ScriptUsedUp);
        EXPECT_EQ(w.game().match.Level, k.level);
        EXPECT_EQ(w.Text(25, 46, 15), "F7/F8=LEVEL (" + std::to_string(k.level) + ")");
    }
}

TEST(FunctionKeys, PauseTimeStaysWithinATenthAndNinePointNine) {
    struct Case {
        int up, down;
        std::string label;
    };
    // Each press moves the time by a tenth from 1.0, so 88 presses up give 9.8 and 100 are held at
    // 9.9, while 9 down reach 0.1 and 30 go no lower. The 88 presses also show that adding tenths
    // doesn't drift enough to alter the label.
    for (const Case& k : std::vector<Case>{
             {1, 0, "1.1"}, {88, 0, "9.8"}, {100, 0, "9.9"}, {0, 9, "0.1"}, {0, 30, "0.1"}}) {
        WholeProgram w;
        Press(Press(AtFirstMove(w), KeyUp, k.up), KeyDown, k.down);
        ASSERT_EQ(w.Run(), End::ScriptUsedUp);
        EXPECT_EQ(w.Text(23, 77, 3), k.label) << k.up << " up, " << k.down << " down";
        EXPECT_GE(w.game().match.PauseTime, 0.1f);
        EXPECT_LE(w.game().match.PauseTime, 9.9f);
    }
}

TEST(FunctionKeys, KeysKeepTheMoveEntryWhereItWas) {
    WholeProgram w;
    AtFirstMove(w).Key('1');
    Press(w, KeyF(2), 1);
    Press(w, KeyF(8), 1);
    Press(w, KeyUp, 1);
    // Together with the 1 typed before the setting keys this makes 1121, the step 1,1->2,1. If one
    // of those keys had cleared the entry, the move would be incomplete and the move number would
    // stay at 1.
    w.Type("121");
    ASSERT_EQ(w.Run(), End::ScriptUsedUp);
    EXPECT_EQ(w.game().match.MoveNumber, 2);  // the move went through
    EXPECT_EQ(w.Text(25, 9, 8), "F2=MUTE ");
    EXPECT_TRUE(w.game().match.SoundOn);
}

TEST(FunctionKeys, F3AndF4SwapThePlayerTypes) {
    WholeProgram w;
    AtFirstMove(w);
    // Two F3 presses bring WHITE back to the keyboard, so the program goes on waiting for input.
    // The F4 is BLACK's second, after the one in AtFirstMove, and returns BLACK to the computer.
    Press(w, KeyF(3), 1);
    Press(w, KeyF(3), 1);
    Press(w, KeyF(4), 1);
    ASSERT_EQ(w.Run(), End::ScriptUsedUp);
    EXPECT_EQ(w.Text(24, 55, 25), "F3:WHITE=KBD F4:BLACK=CMP");
}

TEST(FunctionKeys, F10CyclesTheBorder) {
    struct Case {
        bool colour;
        int presses, border;
    };
    // In colour the border starts at 1: one press gives 2, six give 7, and the seventh wraps to 0.
    // In monochrome it stays at 0. Both the setting and the screen are checked, since a change has
    // to reach the display too.
    for (const Case& k :
         std::vector<Case>{{true, 1, 2}, {true, 6, 7}, {true, 7, 0}, {false, 1, 0}}) {
        WholeProgram w(Colour(k.colour));
        Press(AtFirstMove(w), KeyF(10), k.presses);
        ASSERT_EQ(w.Run(), End::ScriptUsedUp);
        EXPECT_EQ(w.game().colours.BorderColor, k.border);
        EXPECT_EQ(w.screen().Border(), k.border);
    }
}

}  // namespace
}  // namespace hj::whole
