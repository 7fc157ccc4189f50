/*
 * Asks the questions that set up a game, each on a screen row of its own for the time it is asked,
 * and stores the answers in the rules and match state held by Game. Yes/no answers go through
 * YesNoQuestion and the board size through NumberQuestion, while AskLevel runs its own loop so
 * that a wrong key sounds the tone again. Callers set a colour before asking, because both
 * question functions print in the current colour and leave the normal one behind.
 */
#include "match/options_dialog.h"

#include <string>

#include "game/game.h"
#include "interaction/board_geometry.h"
#include "interaction/mouse.h"
#include "interaction/yes_no.h"
#include "match/screen_rows.h"
#include "platform/keys.h"
#include "platform/waits.h"

namespace hj {

namespace {

constexpr int kLevelRow = 1;
// The rule and draw questions can share row 4 because YesNoQuestion clears its row before and
// after asking.
constexpr int kCaptureRow = 3, kRuleRow = 4, kDrawRow = 4;
constexpr int kRowsRow = 5, kColsRow = 6;

// "(4,5,6)" and the like: the counts from `lowest` to `highest`.
std::string Choices(int lowest, int highest) {
    std::string text = "(";
    for (int n = lowest; n <= highest; ++n) {
        text += std::to_string(n);
        if (n < highest) text += ",";
    }
    // The closing mark and the blank belong to the text, so the cursor column read after printing
    // is where the answer goes.
    return text + ")? ";
}

// A single character that lies, compared as text, between the two bounds.
bool Acceptable(char answer, int lowest, int highest) {
    // 0 is the callers' starting value, no answer yet, and must keep them waiting.
    if (answer == 0) return false;
    const std::string text(1, answer);
    // Text order agrees with number order only for one-digit bounds: from 4 to 6, "5" passes and
    // "7" fails, but from 1 to 10 even "2" would fail, as it sorts after "10".
    return text >= std::to_string(lowest) && text <= std::to_string(highest);
}

void SetColour(TextScreen& s, const Colours& k, int fg) {
    s.Color(fg, k.Background);
}

void SetPromptColour(Game& g) {
    SetColour(g.m.screen, g.colours, static_cast<int>(g.colours.PromptColor));
}

}  // namespace

bool YesNoQuestion(Game& g, const std::string& text, int row) {
    ClearRow(g.m.screen, row);
    g.m.screen.Locate(row, 1);
    g.m.screen.Print(text);
    // The answer is echoed in WHITE's colour.
    const int16_t mover = g.match.SideToMove;
    g.match.SideToMove = WHITE;
    const char answer = AskYesNo(g, 1);
    // SideToMove was only lent for the echo; leaving WHITE in it would change whose turn it is.
    g.match.SideToMove = mover;
    NormalColour(g);
    ClearRow(g.m.screen, row);
    return answer == 'Y';
}

// Repeats until a digit from `lowest` to `highest` arrives; the loop has no cancel key. Both
// bounds must be single digits, since one character is read and turned into a number by
// subtracting '0'.
int NumberQuestion(Game& g, const std::string& text, int row, int lowest, int highest) {
    MouseHide(g.m.mouse, g.mouse);
    ClearRow(g.m.screen, row);
    g.m.screen.Locate(row, 1);
    g.m.screen.Print(text);
    const int answerCol = g.m.screen.CursorCol();
    // Keys typed before the question appeared must not answer it.
    g.m.FlushKeys();
    char answer = 0;
    while (!Acceptable(answer, lowest, highest)) {
        // The key is read before the mouse is looked at, so a digit chosen by mouse is not
        // overwritten in the same pass.
        answer = UpperCaseChar(g.m.InKey());
        MouseShow(g.m.mouse, g.mouse);
        MouseStatus(g);
        if (g.mouse.MouseButton != 0) {
            MouseRelease(g);
            MouseHide(g.m.mouse, g.mouse);
            MouseDigit(g.m, g.mouse, answer, row, answerCol, lowest, highest);
        }
        if (!Acceptable(answer, lowest, highest)) g.m.Idle();
    }
    MouseHide(g.m.mouse, g.mouse);
    g.m.screen.Locate(row, answerCol);
    SetPromptColour(g);
    g.m.screen.PrintChar(static_cast<std::uint8_t>(answer));
    g.m.WaitMusic();
    Pause(g.m, 0.5);
    NormalColour(g);
    return answer - '0';
}

void AskBoardSize(Game& g) {
    RuleState& rules = g.play.Rules;
    MouseHide(g.m.mouse, g.mouse);
    if (BothComputerPlayed(g.match)) {
        const bool rowsKnown = rules.Rows >= 1 && rules.Rows <= kMaxRows;
        const bool colsKnown = rules.Cols >= 1 && rules.Cols <= kMaxCols;
        // Two computers are not asked. A size is drawn only when neither dimension is in range;
        // otherwise both stay as they are.
        if (!rowsKnown && !colsKnown) {
            const int rows = 4 + RandomInt(g, 2);
            const int cols = 4 + RandomInt(g, 4);
            SetBoardSize(rules, rows, cols);
        }
        return;
    }
    const int sizeColour = g.colours.ColCyan + g.colours.BrightAdd;
    SetColour(g.m.screen, g.colours, sizeColour);
    rules.Rows = static_cast<int16_t>(NumberQuestion(
        g, "NO. OF BOARD ROWS " + Choices(kMinRows, kMaxRows), kRowsRow, kMinRows, kMaxRows));
    // The first NumberQuestion ended in the normal colour, so the size colour is set again.
    SetColour(g.m.screen, g.colours, sizeColour);
    rules.Cols = static_cast<int16_t>(NumberQuestion(
        g, "NO. OF BOARD COLS " + Choices(kMinCols, kMaxCols), kColsRow, kMinCols, kMaxCols));
    SetBoardSize(rules, rules.Rows, rules.Cols);
    Pause(g.m, 0.5);
    NormalColour(g);
    // NumberQuestion leaves its question and answer standing, so both rows stay readable until
    // they are cleared here.
    ClearRow(g.m.screen, kRowsRow);
    ClearRow(g.m.screen, kColsRow);
}

void AskRuleOptions(Game& g) {
    RuleState& rules = g.play.Rules;
    const Colours& c = g.colours;
    SetColour(g.m.screen, g.colours, c.TextColor + c.BrightAdd);
    rules.RuleTwo = YesNoQuestion(g, "HOP JIG TWO (Y/N)? ", kRuleRow);
    SetColour(g.m.screen, g.colours, c.ColBrown + c.BrightAdd);
    rules.RookOption = YesNoQuestion(g, "ROOK OPTION (Y/N)? ", kRuleRow);
    if (!rules.RookOption) {
        SetColour(g.m.screen, g.colours, c.ColRed + c.BrightAdd);
        rules.QueenOption = YesNoQuestion(g, "QUEEN OPTION (Y/N)? ", kRuleRow);
    } else {
        // Rook and queen exclude each other: a yes to the rook skips the queen question and clears
        // a queen option set earlier.
        rules.QueenOption = false;
    }
    if (rules.RuleTwo) {
        SetColour(g.m.screen, g.colours, c.ColGreen + c.BrightAdd);
        rules.CaptureOption = YesNoQuestion(g, "CAPTURE OPTION (Y/N)? ", kCaptureRow);
    }
}

void AskDrawOffers(Game& g) {
    if (g.draw.DrawRefused) {
        g.match.ComputerDrawOffers = false;
        return;
    }
    SetColour(g.m.screen, g.colours, g.colours.ColGreen + g.colours.BrightAdd);
    g.match.ComputerDrawOffers =
        YesNoQuestion(g, "ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ", kDrawRow);
}

void AskLevel(Game& g) {
    if (kMaxLevel == 1) {
        g.match.Level = 1;
        return;
    }
    for (;;) {
        SetPromptColour(g);
        ClearRow(g.m.screen, kLevelRow);
        if (g.match.SoundOn) g.m.speaker.Tone(432, 0.5);
        g.m.screen.Locate(kLevelRow, 1);
        g.m.screen.Print("DIFFICULTY LEVEL " + Choices(1, kMaxLevel));
        const int answerCol = g.m.screen.CursorCol();
        g.m.WaitMusic();
        // Flushed only after the tone has ended, so that keys pressed while it sounded are dropped
        // too.
        g.m.FlushKeys();
        int key = kNoKey;
        char answer = 0;
        // Any key ends this wait, valid or not; the check follows below, so that a wrong one
        // starts the question over.
        while (key == kNoKey && answer == 0) {
            key = g.m.InKey();
            answer = UpperCaseChar(key);
            MouseShow(g.m.mouse, g.mouse);
            MouseStatus(g);
            if (g.mouse.MouseButton != 0) {
                MouseRelease(g);
                MouseDigit(g.m, g.mouse, answer, kLevelRow, answerCol, 1, kMaxLevel);
            }
            if (key == kNoKey && answer == 0) g.m.Idle();
        }
        MouseHide(g.m.mouse, g.mouse);
        // Anything but a digit from 1 to 9 asks again, with the tone.
        if (!Acceptable(answer, 1, kMaxLevel)) continue;
        g.m.screen.Locate(kLevelRow, answerCol);
        SetPromptColour(g);
        g.m.screen.PrintChar(static_cast<std::uint8_t>(answer));
        Pause(g.m, 0.25);
        const int level = answer - '0';
        // Acceptable compares text; this holds the number itself in range before it is stored.
        if (level < 1 || level > kMaxLevel) continue;
        g.match.Level = static_cast<int16_t>(level);
        NormalColour(g);
        ClearRow(g.m.screen, kLevelRow);
        return;
    }
}

}  // namespace hj
