/*
 * Carries a draw offer from question to answer. OfferDraw records the mover's confirmation in
 * DrawOffered. AcceptDraw then asks the opponent, or decides for a computer, and either ends the
 * game or starts a countdown to DrawDeadline, which ShowDrawCount writes beside the board.
 */
#include "interaction/draw_dialogs.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "game/game.h"
#include "interaction/board_geometry.h"
#include "interaction/message_lines.h"
#include "interaction/number_format.h"
#include "interaction/yes_no.h"
#include "platform/waits.h"
#include "rules/counts.h"

namespace hj {

namespace {

// A computer accepts a draw unless it is at least this far ahead.
constexpr int kDrawRefusalLead = 150;

// The computer's answer to a draw offer: it accepts when it is not clearly
// ahead, or when the position has come round again.
bool ComputerAcceptsDraw(const PlayState& play, int offerer) {
    // A lead of 149 accepts at once; at 150 the answer depends on the position having been
    // repeated.
    const int lead = play.SideScore[Opponent(offerer)] - play.SideScore[offerer];
    if (lead < kDrawRefusalLead) return true;
    return IsRepetition(play.History, kHistorySlots, 1);
}

void DrawAgreed(MatchState& match) {
    match.GameOver = true;
    match.Winner = 0;
}

}  // namespace

void OfferDraw(Game& g) {
    ShowMsg(g, g.match.SideToMove, "OFFER A DRAW (Y/N)? ", SideColourMode::Bright);
    if (g.match.SoundOn) {
        g.m.speaker.Tone(1900, 1);
        g.m.WaitMusic();
    }
    g.draw.DrawOffered = AskYesNo(g) == 'Y';
}

void AcceptDraw(Game& g, Position& board) {
    const int offerer = g.match.SideToMove;
    const int answerer = Opponent(offerer);
    ShowMsg(g, offerer, "ACCEPT A DRAW (Y/N)? ", SideColourMode::Bright);
    if (g.match.PlayerType[answerer] == kComputerPlayer) {
        // The decision comes before the message because the reply is chosen by GameOver.
        if (ComputerAcceptsDraw(g.play, offerer)) DrawAgreed(g.match);
        Pause(g.m, g.match.PauseTime);
        ShowMsg(g, answerer, g.match.GameOver ? "I ACCEPT" : "I REFUSE", SideColourMode::Bright);
        Pause(g.m, g.match.PauseTime);
        ClearMsg(g, answerer);
    } else {
        if (AskYesNo(g) == 'Y') DrawAgreed(g.match);
        Pause(g.m, g.match.PauseTime);
        ClearMsg(g, offerer);
    }
    if (!g.match.GameOver) {
        // While DrawRefused is set, move entry turns down further offers and ShowDrawCount shows
        // the countdown.
        g.draw.DrawRefused = true;
        g.draw.DrawRefuser = static_cast<int16_t>(answerer);
        g.draw.DrawDeadline = DrawDeadlineAfter(g.match.RoundNumber);
        // A snapshot by side number, taken at the refusal. ShowDrawCount prints refuser minus
        // offerer from it, so later moves do not change that figure.
        g.draw.RefusalInfo[1] = board[0][1];
        g.draw.RefusalInfo[2] = board[0][2];
        ShowDrawCount(g);
    }
}

void ShowDrawCount(Game& g) {
    TextScreen& s = g.m.screen;
    // With five rows the text starts beside displayed row 3; the extra column leaves a gap to the
    // right of the board.
    const int y = FNScrRow(g, Rows(g) / 2 + 1);
    const int x = FNScrCol(g, Cols(g) + 1) + 1;
    if (g.draw.DrawRefused) {
        const int refuser = g.draw.DrawRefuser;
        const int offerer = Opponent(refuser);
        SideColor(g, offerer, SideColourMode::Plain);
        s.Locate(y, x);
        s.Print("DRAW IN");
        s.Locate(y + 1, x);
        // After the deadline the count stays at 0 instead of going negative.
        const int64_t left = int64_t{g.draw.DrawDeadline} - g.match.RoundNumber;
        s.Print(FormatField(static_cast<double>(std::max<int64_t>(0, left)), 5));
        s.Locate(y + 2, x);
        s.Print(FormatUsing("  (##)", g.draw.RefusalInfo[refuser] - g.draw.RefusalInfo[offerer]));
    } else {
        NormalColour(g);
        for (int row = y; row <= y + 2; ++row) {
            s.Locate(row, x);
            // The blanks run to column 80, so the three lines of an earlier countdown disappear.
            s.Print(std::string(TextScreen::kCols + 1 - x, ' '));
        }
    }
    NormalColour(g);
}

}  // namespace hj
