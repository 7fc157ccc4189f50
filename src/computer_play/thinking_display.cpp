/*
 * Draws the progress of the search on the text screen and turns key presses into requests to stop
 * it. The search drives it through the hooks: keyboard checks reach ReadKey, whose two questions
 * leave their outcome in StopReason and StopThink, which ComputerMove reads once the search has
 * returned. The trace hooks share TraceRow, so a try, its window and its later dimming land on one
 * row. Drawing works through the screen's current cursor and colour, so a routine sets both before
 * it prints.
 */
#include "computer_play/thinking_display.h"

#include <algorithm>
#include <string>

#include "game/game.h"
#include "interaction/board_display.h"
#include "interaction/board_geometry.h"
#include "interaction/end_dialogs.h"
#include "interaction/message_lines.h"
#include "interaction/number_format.h"
#include "interaction/show_move.h"
#include "interaction/yes_no.h"
#include "platform/keys.h"
#include "platform/waits.h"

namespace hj {

namespace {

constexpr int kBestLinePlaces = 10;
// Places after the first are padded to this width, so a shorter move wipes out a longer one shown
// there before.
constexpr int kBestLinePlaceWidth = 10;
constexpr int kDiagnosticRow = 2;
constexpr int kLastTraceRow = 22;
constexpr int kDimmedColumns = 25;  // the try lines are at most this wide

constexpr int kAcceptPromptHz = 1900;
constexpr int kStopToneHz = 1666;

// Prints `text` at the cursor, dropping whatever would run past column 80.
void PrintCut(TextScreen& s, const std::string& text) {
    // Columns count from 1, so the cursor's own column is part of the room: at column 75, 81 - 75
    // leaves six characters. Past the edge the result is zero or negative, and the clamp below
    // keeps it from becoming a huge unsigned length.
    const int room = TextScreen::kCols + 1 - s.CursorCol();
    s.Print(text.substr(0, static_cast<std::size_t>(std::max(room, 0))));
}

// Blanks in TextColor from the cursor to the end of its row.
void BlankToRowEnd(Game& g) {
    NormalColour(g);
    const int room = TextScreen::kCols + 1 - g.m.screen.CursorCol();
    if (room > 0) g.m.screen.Print(std::string(static_cast<std::size_t>(room), ' '));
}

// The four squares of a move as the player sees them (displayed rows).
std::string SquaresText(const Game& g, std::string_view format, const Move& move) {
    return FormatUsing(
        format, {static_cast<double>(FNFlipRow(g, move.FromRow)), static_cast<double>(move.FromCol),
                 static_cast<double>(FNFlipRow(g, move.ToRow)), static_cast<double>(move.ToCol)});
}

// The index must already point at an entry of this ply's list. The result refers into that list,
// so it is good only until the list is generated again.
const Move& TriedMove(const PlayState& play, const SearchState& state, int ply) {
    return play.MoveLists[ply].Entries[state.TryIndex[ply]];
}

// "(n)" of the best line: what the search expects to gain over the present
// balance of the two sides' scores.
std::string GainText(const PlayState& play, int side, int best) {
    // With side scores 500 and 450 the present balance is 50: a best value of 120 prints (70), one
    // of 20 prints (-30). SideScore must therefore belong to the position the search started from.
    const int gain = best - (play.SideScore[side] - play.SideScore[Opponent(side)]);
    return std::string(" (") + (gain < 0 ? "-" : "") + std::to_string(gain < 0 ? -gain : gain) +
           ")";
}

}  // namespace

std::string EvalsText(int64_t evals) {
    std::string digits = std::to_string(evals);
    // A count of 1234 gets five blanks in front, which keeps the text at 15 characters until the
    // count needs a tenth digit.
    if (digits.size() < 9) digits.insert(0, 9 - digits.size(), ' ');
    return "EVALS:" + digits;
}

int TraceRow(const Game& g, int ply) {
    const int top = FNScrRow(g, 1);
    // With the board's top at row 3, ply 5 goes to row 7, while ply 25 would reach row 27 and is
    // held at 22. Plies beyond the limit share that last row and overwrite each other.
    return std::clamp(top + ply - 1, top, kLastTraceRow);
}

void ClearMessageArea(Game& g) {
    g.m.screen.Locate(kDiagnosticRow, 1);
    NormalColour(g);
    g.m.screen.Print(std::string(TextScreen::kCols, ' '));
    // Printing the full row moved the cursor, so it is set back for the callers, which print their
    // message straight away.
    g.m.screen.Locate(kDiagnosticRow, 1);
}

void GameSearchHooks::FlushKeys() {
    g_.m.FlushKeys();
}

void GameSearchHooks::ClearBestLine(const SearchState&) {
    const int side = g_.match.SideToMove;
    // A zero countdown makes the next keyboard check poll at once instead of after 64 calls. The
    // shown count restarts too, since ShowEvalsNow skips a total equal to the last one it wrote.
    checksToPoll_ = 0;
    evalsShown_ = 0;
    for (int place = 1; place <= kBestLinePlaces; ++place) {
        InfoPos(g_, place, side);
        if (place == 1) {
            BlankToRowEnd(g_);
        } else {
            NormalColour(g_);
            g_.m.screen.Print(std::string(kBestLinePlaceWidth, ' '));
        }
    }
}

// Takes at most one key per poll; a key other than these two is used up without effect.
void GameSearchHooks::ReadKey(SearchState& state) {
    const int key = g_.m.InKey();
    if (key == KeyEsc) {
        AskAcceptBestMove(state);
    } else if (key == '!') {
        AskAbortGame(state);
    }
}

void GameSearchHooks::AskAcceptBestMove(SearchState& state) {
    // Escape is the answer unless the player accepts the best move below. ComputerMove gives up
    // the turn for Escape but goes on to play the move for PlayBestMove.
    state.StopReason = StopCause::Escape;
    // Before the search has recorded a move there is nothing to accept, so the question is left
    // out and the stop stays an Escape.
    if (state.BestMove.Kind == 1) {
        const int other = Opponent(g_.match.SideToMove);
        ShowMsg(g_, other, "ACCEPT CURRENT BEST MOVE (Y/N)? ", SideColourMode::Bright);
        if (g_.match.SoundOn) g_.m.speaker.Tone(kAcceptPromptHz, 1);
        g_.m.WaitMusic();
        if (AskYesNo(g_, 1) == 'Y') state.StopReason = StopCause::PlayBestMove;
        ShowMsg(g_, other, "", SideColourMode::Bright);
    }
    if (g_.match.SoundOn) g_.m.speaker.Tone(kStopToneHz, 0.5);
    g_.m.WaitMusic();
    // Reached after a no as well: ESC ends the thinking whatever the answer, and the answer
    // changes only the reason.
    state.StopThink = true;
}

void GameSearchHooks::AskAbortGame(SearchState& state) {
    // A false result leaves both stop fields untouched, and the search carries on.
    if (!AbortForNewGame(g_)) return;
    state.StopReason = StopCause::AbortGame;
    state.StopThink = true;
}

void GameSearchHooks::ShowBestLine(const SearchState& state) {
    const int side = g_.match.SideToMove;
    // At Depth 4 places 1 to 3 are written; places further on keep what they showed.
    for (int place = 1; place <= state.Depth - 1 && place <= kBestLinePlaces; ++place) {
        const Move& move = state.BestLine[place];
        // A line that ends early (the game is decided there) leaves its
        // further places blank.
        std::string text =
            move.Kind == 1 || place == 1
                ? FormatMove(g_, side, move.FromRow, move.FromCol, move.ToRow, move.ToCol)
                : "";
        if (place == 1) {
            // The number is one less than MaxDepth: 6 prints as 5, and the limit kMaxDepth prints
            // as 9, which still fits the single-digit field.
            text = FormatUsing("BEST MOVE (#): ", state.MaxDepth - 1) + text +
                   GainText(g_.play, side, state.Best[1]);
        }
        InfoPos(g_, place, side);
        SideColor(g_, side, SideColourMode::Bright);
        g_.m.screen.Print(text);
        if (place == 1) {
            BlankToRowEnd(g_);
        } else if (text.size() < kBestLinePlaceWidth) {
            NormalColour(g_);
            // A text of seven characters gets three blanks. The size test above also keeps this
            // unsigned subtraction from wrapping round.
            g_.m.screen.Print(std::string(kBestLinePlaceWidth - text.size(), ' '));
        }
    }
    NormalColour(g_);
}

void GameSearchHooks::ShowEvalsNow(const SearchState& state) {
    // An unchanged total costs no screen output, which matters because this runs at every keyboard
    // poll.
    if (state.Evals[0] == evalsShown_) return;
    evalsShown_ = state.Evals[0];
    int row = 0;
    int col = 0;
    MsgPos(g_, g_.match.SideToMove, row, col);
    g_.m.screen.Locate(row, 1);
    NormalColour(g_);
    // The counter's place runs up to the message line: blanks after the count
    // clear what a wider count of an earlier search left there.
    const std::string text = EvalsText(evalsShown_);
    // With the message line starting at column 20, a text of 15 characters is followed by four
    // blanks and ends at column 19, leaving the message alone.
    const int room = col - 1 - static_cast<int>(text.size());
    g_.m.screen.Print(room > 0 ? text + std::string(static_cast<std::size_t>(room), ' ') : text);
}

void GameSearchHooks::ShowPlyBoard(const PlayState& play, int ply) {
    DrawBoard(g_, play.PlyBoard[ply]);
}

void GameSearchHooks::ShowTry(const PlayState& play, const SearchState& state, int ply,
                              bool legal) {
    const int side = play.PlySide[ply];
    const Colours& c = g_.colours;
    g_.m.screen.Locate(TraceRow(g_, ply), 1);
    // The bright shade marks a try as current; DimTry later takes the brightness away again, for
    // example from 15 back to 7.
    g_.m.screen.Color((side == WHITE ? c.TextColor : c.ColRed) + c.BrightAdd, c.Background);
    std::string text = side == WHITE ? "W" : "B";
    text += FormatUsing("## ##/## ",
                        {static_cast<double>(ply), static_cast<double>(state.TryIndex[ply]),
                         static_cast<double>(play.MoveLists[ply].Count)});
    text += SquaresText(g_, "# # -> # # ", TriedMove(play, state, ply));
    // While the numbers fit their fields the line is 22 characters long, inside the columns DimTry
    // goes over. A longer format needs kDimmedColumns checked as well.
    text += legal ? "T" : "F";
    g_.m.screen.Print(text);
}

void GameSearchHooks::ShowWindow(const SearchState& state, int ply) {
    // The column moves with the board's width: 7 columns put the 13 characters at 65 to 77,
    // whereas 8 would start them at 70, with room for 11.
    g_.m.screen.Locate(TraceRow(g_, ply), 5 * Cols(g_) + 30);
    g_.m.screen.Color(g_.colours.ColCyan, g_.colours.Background);
    // On the widest board the field would run past column 80: it is cut there.
    PrintCut(g_.m.screen, FormatUsing("###### ######", {static_cast<double>(state.Lo[ply]),
                                                        static_cast<double>(state.Hi[ply])}));
}

void GameSearchHooks::TracePause() {
    WaitKey(g_.m);
}

void GameSearchHooks::MakeTryProblem(const PlayState& play, const SearchState& state, int ply) {
    const Move& move = TriedMove(play, state, ply);
    const Grid& board = play.PlyBoard[ply];
    ClearMessageArea(g_);
    std::string text =
        FormatUsing("MAKETRY PROB PLAYER## LEVEL##: ",
                    {static_cast<double>(play.PlySide[ply]), static_cast<double>(ply)});
    text += FormatUsing("###/### ", {static_cast<double>(state.TryIndex[ply]),
                                     static_cast<double>(play.MoveLists[ply].Count)});
    text += SquaresText(g_, "## ## -> ## ##", move);
    // The squares printed just before are in displayed rows, but the board is indexed with the
    // move's own rows, so the two can differ when the view is flipped.
    text += FormatUsing(" ## ##", {static_cast<double>(board[move.FromRow][move.FromCol]),
                                   static_cast<double>(board[move.ToRow][move.ToCol])});
    PrintCut(g_.m.screen, text);
    DrawBoard(g_, board);
    WaitKey(g_.m);
}

void GameSearchHooks::DimTry(int ply) {
    const int row = TraceRow(g_, ply);
    for (int col = 1; col <= kDimmedColumns; ++col) {
        // Reading the cells back lets the line be dimmed without knowing which move it showed.
        const ScreenCell cell = g_.m.screen.ReadCell(row, col);
        if (cell.ch == ' ') continue;
        int fg = cell.attr & 0x0F;
        // Colour 12 becomes 4. Colour 8 is left as it is, since taking 8 away would turn it into
        // 0, black.
        if (fg > 8) fg -= 8;
        g_.m.screen.Locate(row, col);
        g_.m.screen.Color(fg, g_.colours.Background);
        g_.m.screen.PrintChar(cell.ch);
    }
}

void GameSearchHooks::ShowStatus(const SearchState& state, int ply) {
    const Colours& c = g_.colours;
    g_.m.screen.Locate(kDiagnosticRow, 1);
    g_.m.screen.Color(c.TextColor + c.BrightAdd, c.Background);
    // An int16_t needs at most six characters, sign included, so the fields keep their places and
    // each status covers the one before without clearing the row.
    g_.m.screen.Print(
        FormatUsing("L:## Q:###### ",
                    {static_cast<double>(ply), static_cast<double>(state.Value[ply])}) +
        FormatUsing("LO:###### HI:###### BEST:######",
                    {static_cast<double>(state.Lo[ply]), static_cast<double>(state.Hi[ply]),
                     static_cast<double>(state.Best[ply])}));
    NormalColour(g_);
}

}  // namespace hj
