#include "rules/savegame.h"

#include <algorithm>

#include "rules/counts.h"
#include "rules/number_layout.h"

namespace hj {

namespace {

// The corrections: the range of each item that has one, applied to the item as
// it is read (also when the file ends right after it) and before it is written.
// The side, size, history index and refuser ranges keep a damaged file from
// pointing outside the program's tables.
void KeepTime(double& seconds) {
    seconds = std::max(seconds, 0.0);
}
void KeepCounter(int32_t& count) {
    count = std::max<int32_t>(count, 1);
}
void KeepSideElseWhite(int16_t& side) {
    if (side != WHITE && side != BLACK) side = WHITE;
}
// Used for ManySide, while LoneSide falls back to WHITE: if both values are unusable, they still
// come out as opposite sides, the same ones NewGame assigns.
void KeepSideElseBlack(int16_t& side) {
    if (side != WHITE && side != BLACK) side = BLACK;
}
void KeepRows(int16_t& rows) {
    rows = std::clamp<int16_t>(rows, kMinRows, kMaxRows);
}
void KeepCols(int16_t& cols) {
    cols = std::clamp<int16_t>(cols, kMinCols, kMaxCols);
}
// Slots are numbered from 1, and 0 is accepted too. A value outside 0..kHistorySlots becomes 0,
// not the nearest limit as the board sizes do.
void KeepHistoryIndex(int16_t& index) {
    if (index < 0 || index > kHistorySlots) index = 0;
}
// Accepts 0 as well, the value a new SavedGame starts with, and falls back to it.
void KeepRefuser(int16_t& side) {
    if (side < 0 || side > BLACK) side = 0;
}

// Values no game of the program holds, which the program could not play on
// with: a file that holds one is damaged, and its reading stops at that item as
// at a malformed number.
bool IsSide(int value) {
    return value == WHITE || value == BLACK;
}
bool IsTime(double seconds) {
    return seconds <= kCountLimit;
}
// A number of pieces on a board.
bool IsPieceNumber(int value) {
    return value >= 0 && value <= kMaxRows * kMaxCols;
}
// The two values a refused offer copies from the position's header: a row and
// a column of the grid.
bool IsHeaderValue(int value) {
    return value >= 0 && value < kGridCols;
}

// Must run before WriteSavedGame formats anything, because the corrected Rows and Cols bound its
// grid loops. The corrections stay in the caller's game.
void KeepInRange(SavedGame& game) {
    KeepTime(game.TotalTime);
    KeepTime(game.SideTime[WHITE]);
    KeepTime(game.SideTime[BLACK]);
    KeepSideElseWhite(game.SideToMove);
    KeepSideElseWhite(game.StartingSide);
    KeepCounter(game.MoveNumber);
    KeepCounter(game.RoundNumber);
    KeepSideElseWhite(game.LoneSide);
    KeepSideElseBlack(game.ManySide);
    KeepRows(game.Rows);
    KeepCols(game.Cols);
    KeepHistoryIndex(game.History.Index);
    KeepRefuser(game.DrawRefuser);
}

bool Read(NumberReader& in, double& value) {
    return in.ReadDouble(value);
}
bool Read(NumberReader& in, int16_t& value) {
    return in.ReadInteger(value);
}
bool Read(NumberReader& in, int32_t& value) {
    return in.ReadInteger(value);
}
// Reads one item and puts it in its range at once.
template <typename T, typename Keep>
bool ReadInRange(NumberReader& in, T& value, Keep keep) {
    if (!Read(in, value)) return false;
    keep(value);
    return true;
}
// Reads one item, puts it in its range, and takes it only when `valid`.
template <typename T, typename Keep, typename Valid>
bool ReadChecked(NumberReader& in, T& value, Keep keep, Valid valid) {
    T read = value;
    if (!ReadInRange(in, read, keep) || !valid(read)) return false;
    value = read;
    return true;
}
template <typename T, typename Valid>
bool ReadValid(NumberReader& in, T& value, Valid valid) {
    return ReadChecked(
        in, value, [](T&) {}, valid);
}

// Puts a whole history slot on one line; the trailing blank from FormatInteger keeps the numbers
// apart. A 6 by 8 board gives rows 0..6 and columns 0..8, so 7 x 9 = 63 numbers.
std::string GridRows(const Grid& grid, int rows, int cols) {
    std::string text;
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= cols; ++c) text += FormatInteger(grid[r][c]);
    }
    return text;
}

// Cells beyond the saved size are cleared once the grid has been read whole.
bool ReadGrid(NumberReader& reader, Grid& grid, int rows, int cols) {
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= cols; ++c) {
            // After an error, cells already read hold their new values, the others their old ones,
            // and the clearing below is skipped.
            if (!reader.ReadInteger(grid[r][c])) return false;
        }
    }
    for (int r = 0; r < kGridRows; ++r) {
        for (int c = 0; c < kGridCols; ++c) {
            if (r > rows || c > cols) grid[r][c] = 0;
        }
    }
    return true;
}

}  // namespace

std::string WriteSavedGame(SavedGame& game) {
    KeepInRange(game);
    std::string text;
    text += ItemLine()
                .Add(FormatDouble(game.TotalTime))
                .Add(FormatDouble(game.SideTime[WHITE]))
                .Add(FormatDouble(game.SideTime[BLACK]))
                .Text();
    text +=
        ItemLine().Add(FormatInteger(game.SideToMove)).Add(FormatInteger(game.StartingSide)).Text();
    text +=
        ItemLine().Add(FormatInteger(game.MoveNumber)).Add(FormatInteger(game.RoundNumber)).Text();
    // Flags are written as -1 or 0, and ReadFlag takes any non-zero number as true.
    text += ItemLine()
                .Add(FormatFlag(game.RookOption))
                .Add(FormatFlag(game.QueenOption))
                .Add(FormatFlag(game.PlainPieces))
                .Add(FormatFlag(game.RuleTwo))
                .Add(FormatFlag(game.CaptureOption))
                .Add(FormatInteger(game.StartManyCount))
                .Add(FormatInteger(game.LoneSide))
                .Add(FormatInteger(game.ManySide))
                .Add(FormatInteger(game.MinManyPieces))
                .Text();
    text += ItemLine().Add(FormatInteger(game.Rows)).Add(FormatInteger(game.Cols)).Text();
    // Both loops start at 0, so the header row and column 0 are saved too. These two grids get one
    // text line per row.
    for (const Grid* grid : {&game.BaseBoard, &game.Board}) {
        for (int r = 0; r <= game.Rows; ++r) {
            std::string line;
            for (int c = 0; c <= game.Cols; ++c) line += FormatInteger((*grid)[r][c]);
            text += line + std::string(kLineEnd);
        }
    }
    text += ItemLine().Add(FormatInteger(game.History.Index)).Text();
    for (int slot = 1; slot <= kHistorySlots; ++slot) {
        text += GridRows(game.History.Slot[slot], game.Rows, game.Cols) + std::string(kLineEnd);
    }
    // Entry 0 of RefusalInfo is neither written nor read back.
    text += ItemLine()
                .Add(FormatFlag(game.DrawRefused))
                .Add(FormatInteger(game.DrawRefuser))
                .Add(FormatInteger(game.DrawDeadline))
                .Add(FormatInteger(game.RefusalInfo[1]))
                .Add(FormatInteger(game.RefusalInfo[2]))
                .Text();
    return text;
}

bool ReadSavedGame(std::string_view text, SavedGame& game) {
    NumberReader in(text);
    if (!ReadChecked(in, game.TotalTime, KeepTime, IsTime) ||
        !ReadChecked(in, game.SideTime[WHITE], KeepTime, IsTime) ||
        !ReadChecked(in, game.SideTime[BLACK], KeepTime, IsTime)) {
        return false;
    }
    if (!ReadInRange(in, game.SideToMove, KeepSideElseWhite) ||
        !ReadInRange(in, game.StartingSide, KeepSideElseWhite)) {
        return false;
    }
    if (!ReadInRange(in, game.MoveNumber, KeepCounter) ||
        !ReadInRange(in, game.RoundNumber, KeepCounter)) {
        return false;
    }
    if (!in.ReadFlag(game.RookOption) || !in.ReadFlag(game.QueenOption) ||
        !in.ReadFlag(game.PlainPieces) || !in.ReadFlag(game.RuleTwo) ||
        !in.ReadFlag(game.CaptureOption) || !ReadValid(in, game.StartManyCount, IsPieceNumber) ||
        !ReadValid(in, game.LoneSide, IsSide) ||
        !ReadValid(in, game.ManySide, [&](int side) { return side == Opponent(game.LoneSide); }) ||
        !ReadValid(in, game.MinManyPieces, IsPieceNumber)) {
        return false;
    }
    if (!ReadInRange(in, game.Rows, KeepRows) || !ReadInRange(in, game.Cols, KeepCols)) {
        return false;
    }
    if (!ReadGrid(in, game.BaseBoard, game.Rows, game.Cols)) return false;
    if (!ReadGrid(in, game.Board, game.Rows, game.Cols)) return false;
    if (!ReadInRange(in, game.History.Index, KeepHistoryIndex)) return false;
    for (int slot = 1; slot <= kHistorySlots; ++slot) {
        if (!ReadGrid(in, game.History.Slot[slot], game.Rows, game.Cols)) return false;
    }
    if (!in.ReadFlag(game.DrawRefused)) return false;
    // Without a refused offer the other items of the line are not used.
    if (!game.DrawRefused) {
        return ReadInRange(in, game.DrawRefuser, KeepRefuser) &&
               in.ReadInteger(game.DrawDeadline) && in.ReadInteger(game.RefusalInfo[1]) &&
               in.ReadInteger(game.RefusalInfo[2]);
    }
    // A refused offer: the refuser is a side, and the deadline is no further
    // off than a refusal in the current round puts it.
    const int32_t latest = DrawDeadlineAfter(game.RoundNumber);
    return ReadValid(in, game.DrawRefuser, IsSide) &&
           ReadValid(in, game.DrawDeadline,
                     [latest](int32_t round) { return round >= 0 && round <= latest; }) &&
           ReadValid(in, game.RefusalInfo[1], IsHeaderValue) &&
           ReadValid(in, game.RefusalInfo[2], IsHeaderValue);
}

// Leaves the times, the side to move, the starting side, the counters and the draw fields of the
// saved game untouched.
void SavedGameFromRules(SavedGame& game, const RuleState& rules, const Position& position,
                        const PositionHistory& history) {
    game.RookOption = rules.RookOption;
    game.QueenOption = rules.QueenOption;
    game.PlainPieces = rules.PlainPieces;
    game.RuleTwo = rules.RuleTwo;
    game.CaptureOption = rules.CaptureOption;
    game.StartManyCount = rules.StartManyCount;
    game.LoneSide = rules.LoneSide;
    game.ManySide = rules.ManySide;
    game.MinManyPieces = rules.MinManyPieces;
    game.Rows = rules.Rows;
    game.Cols = rules.Cols;
    game.BaseBoard = rules.BaseBoard;
    game.Board = position;
    game.History = history;
}

void SavedGameToRules(const SavedGame& game, RuleState& rules, Position& position,
                      PositionHistory& history) {
    rules.RookOption = game.RookOption;
    rules.QueenOption = game.QueenOption;
    rules.RuleTwo = game.RuleTwo;
    rules.CaptureOption = game.CaptureOption;
    rules.StartManyCount = game.StartManyCount;
    rules.LoneSide = game.LoneSide;
    rules.ManySide = game.ManySide;
    rules.MinManyPieces = game.MinManyPieces;
    // The size has to be set before DeriveGameRules, which works out the goal rows from it.
    SetBoardSize(rules, game.Rows, game.Cols);
    // The file holds no piece kind, and its PlainPieces follows from the rook
    // and queen options as in every game.
    DeriveGameRules(rules);
    // Assigned after the calls above, so the saved BaseBoard is what remains whatever they do to
    // the rule state.
    rules.BaseBoard = game.BaseBoard;
    position = game.Board;
    history = game.History;
}

}  // namespace hj
