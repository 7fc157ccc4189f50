#include "interaction/human_move.h"

#include <string>

#include "game/game.h"
#include "interaction/board_geometry.h"
#include "interaction/draw_dialogs.h"
#include "interaction/end_dialogs.h"
#include "interaction/message_lines.h"
#include "interaction/mouse.h"
#include "interaction/mouse_square.h"
#include "interaction/number_format.h"
#include "interaction/show_move.h"
#include "platform/keys.h"
#include "platform/waits.h"
#include "rules/make_move.h"
#include "rules/moves.h"

namespace hj {

namespace {

// Where the next echoed character goes in the mover's message line.
struct Echo {
    int row = 0;
    int col = 0;
};

enum class SquareRead {
    Square,     // a square was entered (it may still lie off the board)
    Command,    // a command ran or the entry was cancelled: square 0, 0
    Abandoned,  // the side went to the computer, or QUIT was confirmed
};

enum class EntryResult { Squares, Restart, Leave };

void EchoText(TextScreen& s, const Colours& k, Echo& echo, const std::string& text) {
    s.Locate(echo.row, echo.col);
    s.Color(k.TextColor + k.BrightAdd, k.Background);
    s.Print(text);
    echo.col += static_cast<int>(text.size());
}

// Clears the mover's line, asks "YOUR MOVE? " with its beep and drops keys
// typed ahead.
void ShowPrompt(Game& g, Echo& echo) {
    const int side = g.match.SideToMove;
    TextScreen& s = g.m.screen;
    ClearMsg(g, side);
    MsgPos(g, side, echo.row, echo.col);
    s.Locate(echo.row, echo.col);
    SideColor(g, side, SideColourMode::Bright);
    s.Print("YOUR MOVE? ");
    echo.col = s.CursorCol();
    NormalColour(g);
    s.Print(std::string(TextScreen::kCols + 1 - echo.col, ' '));
    if (g.match.SoundOn) g.m.speaker.Tone(100, 0.5);
    g.m.WaitMusic();
    g.m.FlushKeys();
}

// The in-game commands. Returns true when `key` was one of them.
bool RunCommand(Game& g, Position& board, int key) {
    switch (key) {
        case 'D':
            if (g.draw.DrawRefused || g.draw.DrawOffered) return false;
            OfferDraw(g);
            if (g.draw.DrawOffered) {
                AcceptDraw(g, board);
                g.draw.DrawOffered = false;
            }
            return true;
        case 'X':
        case 'Q':
            ConfirmEnd(g, ConfirmEndKind::AbortGame);
            return true;
        case 'R':
        case 'F':
            ConfirmEnd(g, ConfirmEndKind::Resign);
            return true;
        case '!':
            if (!AbortForNewGame(g)) return false;
            g.match.GameOver = true;
            g.match.Winner = 0;
            return true;
        default:
            return false;
    }
}

// Reads one square as two typed digits or a click on the board, serving the
// command keys meanwhile. `row` is the internal row.
SquareRead GetSquare(Game& g, Position& board, Echo& echo, int& row, int& col) {
    const int squareStart = echo.col;
    std::string square;
    while (square.size() < 2) {
        if (g.match.PlayerType[g.match.SideToMove] == kComputerPlayer || g.match.QuitRequested) {
            MouseHide(g.m.mouse, g.mouse);
            return SquareRead::Abandoned;
        }
        MouseShow(g.m.mouse, g.mouse);
        MouseStatus(g);
        if (g.mouse.MouseButton != 0) {
            MouseRelease(g);
            int d = 0, c = 0;
            MouseSquare(g, d, c);
            if (d != 0) {
                echo.col = squareStart;
                EchoText(g.m.screen, g.colours, echo, FormatField(d, 1) + "," + FormatField(c, 1));
                Pause(g.m, 0.25);
                square = std::to_string(d) + std::to_string(c);
                break;
            }
        }
        const int key = UpperCase(g.m.InKey());
        if (key == kNoKey) {
            g.m.Idle();
            continue;
        }
        if (key == KeyEsc || key == '0' || RunCommand(g, board, key)) {
            row = col = 0;
            return SquareRead::Command;
        }
        const int limit = square.empty() ? Rows(g) : Cols(g);
        if (key >= '1' && key <= '0' + limit) {
            EchoText(g.m.screen, g.colours, echo,
                     std::string(square.empty() ? "" : ",") + static_cast<char>(key));
            square += static_cast<char>(key);
            if (square.size() == 2) Pause(g.m, 0.5);
        }
    }
    row = FNFlipRow(g, square[0] - '0');
    col = square[1] - '0';
    return SquareRead::Square;
}

// Prompts and reads the origin and the destination into BestMove.
EntryResult ReadSquares(Game& g, Position& board) {
    const int side = g.match.SideToMove;
    Move& best = g.search.BestMove;
    Echo echo;
    ShowPrompt(g, echo);
    for (int k = 1; k <= 2; ++k) {
        if (k == 2) EchoText(g.m.screen, g.colours, echo, "-");
        int row = 0, col = 0;
        if (GetSquare(g, board, echo, row, col) == SquareRead::Abandoned) {
            return EntryResult::Leave;
        }
        if (g.match.GameOver) return EntryResult::Leave;
        if (!OnBoard(g.play.Rules, row, col)) return EntryResult::Restart;
        const int cell = g.play.PlyBoard[1][row][col];
        if (k == 1 && !IsPieceOf(side, cell)) return EntryResult::Restart;
        if (k == 2 && (!IsEmptyCode(cell) || (row == best.FromRow && col == best.FromCol))) {
            return EntryResult::Restart;
        }
        best.Kind = 1;
        if (k == 1) {
            best.FromRow = static_cast<int16_t>(row);
            best.FromCol = static_cast<int16_t>(col);
        } else {
            best.ToRow = static_cast<int16_t>(row);
            best.ToCol = static_cast<int16_t>(col);
        }
    }
    return EntryResult::Squares;
}

}  // namespace

bool HumanMove(Game& g, Position& board) {
    const int side = g.match.SideToMove;
    Move& best = g.search.BestMove;
    for (;;) {
        PreparePlies(g.play, board, side);
        best.FromRow = best.FromCol = best.ToRow = best.ToCol = 0;
        EntryResult result = EntryResult::Restart;
        while (result == EntryResult::Restart) result = ReadSquares(g, board);
        if (result == EntryResult::Leave) {
            // The pointer shows only while a prompt polls.
            MouseHide(g.m.mouse, g.mouse);
            return false;
        }
        // An illegal move starts a new attempt; the prompt's beep is the only sign.
        if (IsLegalMove(g.play, 1, side, best.FromRow, best.FromCol, best.ToRow, best.ToCol)) {
            break;
        }
    }
    MouseHide(g.m.mouse, g.mouse);
    if (g.match.SoundOn) g.m.speaker.Tone(49 + 8 * RandomInt(g, 4), 0.5);
    g.m.WaitMusic();
    ShowMove(g, board, ShowMoveMode::MoveOnly);
    return true;
}

}  // namespace hj
