/*
 * Asks the questions that can end a game early. ConfirmEnd stores the outcome in the match itself,
 * while AskNewGame and AbortForNewGame report the answer and leave GameOver and Winner to the
 * caller.
 */
#include "interaction/end_dialogs.h"

#include <string>

#include "game/game.h"
#include "interaction/board_geometry.h"
#include "interaction/message_lines.h"
#include "interaction/yes_no.h"

namespace hj {

namespace {

constexpr char kAbortMelody[] = "MBMLT255L64O3G#GF#FEDC";

}  // namespace

void ConfirmEnd(Game& g, ConfirmEndKind kind) {
    const int side = g.match.SideToMove;
    ShowMsg(g, side,
            std::string(kind == ConfirmEndKind::Resign ? "RESIGN" : "ABORT GAME") + " (Y/N)? ",
            SideColourMode::Bright);
    if (g.match.SoundOn) {
        g.m.speaker.Tone(900, 1, 0.5);
        g.m.speaker.Tone(900, 0.5);
        g.m.WaitMusic();
    }
    // A first answer other than Y returns at once, with GameOver and Winner untouched.
    if (AskYesNo(g) != 'Y') return;
    ShowMsg(g, side, "ARE YOU SURE (Y/N)? ", SideColourMode::Bright);
    if (AskYesNo(g) != 'Y') return;
    g.match.GameOver = true;
    g.match.Winner = static_cast<int16_t>(kind == ConfirmEndKind::Resign ? Opponent(side) : 0);
}

char AskNewGame(Game& g) {
    const int side = g.match.SideToMove;
    int row = 0, col = 0;
    MsgPos(g, side, row, col);
    SavedLine line;
    // The row has to be read before ShowMsg overwrites it, from the column where the message
    // starts, so that Restore brings back that same stretch.
    SaveLine(g.m.screen, row, col, line, SaveLineMode::Save);
    ShowMsg(g, side, "ABORT GAME AND START ANOTHER (Y/N)? ", SideColourMode::Bright);
    if (g.match.SoundOn) {
        g.m.speaker.Tone(1600, 1);
        g.m.WaitMusic();
    }
    const char answer = AskYesNo(g);
    SaveLine(g.m.screen, row, col, line, SaveLineMode::Restore);
    return answer;
}

bool AbortForNewGame(Game& g) {
    if (AskNewGame(g) != 'Y') return false;
    if (g.match.SoundOn) {
        g.m.speaker.Play(kAbortMelody);
        g.m.WaitMusic();
    }
    return true;
}

}  // namespace hj
