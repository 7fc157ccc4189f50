#include <string>

#include "game/game.h"
#include "interaction/board_display.h"
#include "interaction/prompts.h"
#include "interaction/tones.h"

namespace hj {

void ConfirmEnd(Game& g, int kind) {
    const int side = g.match.SideToMove;
    ShowMsg(g, side, std::string(kind == 1 ? "RESIGN" : "ABORT GAME") + " (Y/N)? ", 1);
    if (g.match.SoundOn) {
        Tone(g, 900, 1, 0.5);
        Tone(g, 900, 0.5);
        g.m.WaitMusic();
    }
    if (AskYesNo(g) != 'Y') return;
    ShowMsg(g, side, "ARE YOU SURE (Y/N)? ", 1);
    if (AskYesNo(g) != 'Y') return;
    g.match.GameOver = true;
    g.match.Winner = static_cast<int16_t>(kind == 1 ? Opponent(side) : 0);
}

char AskNewGame(Game& g) {
    const int side = g.match.SideToMove;
    int row = 0, col = 0;
    MsgPos(g, side, row, col);
    SavedLine line;
    SaveLine(g, row, col, line, 1);
    ShowMsg(g, side, "ABORT GAME AND START ANOTHER (Y/N)? ", 1);
    if (g.match.SoundOn) {
        Tone(g, 1600, 1);
        g.m.WaitMusic();
    }
    const char answer = AskYesNo(g);
    SaveLine(g, row, col, line, 2);
    return answer;
}

}  // namespace hj
