/*
 * Announces BestMove on the mover's message line and then plays it. ShowMove makes the move
 * through the ply stack and copies the result back into the caller's board. Sound, redraw and
 * history come after that, so the display and the record both get the position after the move.
 */
#include "interaction/show_move.h"

#include <cstdlib>
#include <string>

#include "game/game.h"
#include "interaction/board_display.h"
#include "interaction/board_geometry.h"
#include "platform/waits.h"
#include "rules/history.h"
#include "rules/make_move.h"

namespace hj {

std::string FormatMove(const Game& g, int /*side*/, int fromRow, int fromCol, int toRow,
                       int toCol) {
    return std::to_string(FNFlipRow(g, fromRow)) + "," + std::to_string(fromCol) + "->" +
           std::to_string(FNFlipRow(g, toRow)) + "," + std::to_string(toCol);
}

void ShowMove(Game& g, Position& board, ShowMoveMode mode) {
    const int p = g.match.SideToMove;
    const Move move = g.search.BestMove;
    TextScreen& s = g.m.screen;

    int row = 0, col = 0;
    MsgPos(g, p, row, col);
    s.Locate(row, col);
    SideColor(g, p, SideColourMode::Bright);
    s.Print(FormatMove(g, p, move.FromRow, move.FromCol, move.ToRow, move.ToCol));
    if (mode == ShowMoveMode::WithValue) {
        // The search's score, shifted by how the two sides stood before the move.
        const int value = g.search.BestScore + g.play.SideScore[Opponent(p)] - g.play.SideScore[p];
        s.Print(" (" + std::string(value < 0 ? "-" : "") + std::to_string(std::abs(value)) + ")");
    }
    // Blanks what an older, longer message left: from column 75 of 80, 81 - 75 = 6 blanks. A
    // cursor already off this row has nothing left to clear.
    if (s.CursorRow() == row) {
        NormalColour(g);
        s.Print(std::string(TextScreen::kCols + 1 - s.CursorCol(), ' '));
    }

    PreparePlies(g.play, board, p);
    MakeMove(g.play, 1, p, move);
    board = g.play.PlyBoard[1];

    if (g.match.PlayerType[p] == kComputerPlayer) Pause(g.m, g.match.PauseTime);
    g.m.WaitMusic();
    if (g.match.SoundOn) g.m.speaker.Tone(155 + 4 * RandomInt(g, 10), 0.5);
    DrawBoard(g, board);
    RecordPosition(g.play.History, board);
    g.m.WaitMusic();
}

}  // namespace hj
