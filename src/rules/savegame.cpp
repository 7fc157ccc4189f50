#include "rules/savegame.h"

#include <algorithm>

#include "rules/number_layout.h"

namespace hj {

namespace {

// The checks of each line, made at that point of the transfer in both
// directions. The side, history index and refuser checks keep a damaged file
// from pointing outside the program's tables.
void CheckTimes(SavedGame& game) {
    game.TotalTime = std::max(game.TotalTime, 0.0);
    for (int s = WHITE; s <= BLACK; ++s) game.SideTime[s] = std::max(game.SideTime[s], 0.0);
}
void CheckSides(SavedGame& game) {
    if (game.SideToMove != WHITE && game.SideToMove != BLACK) game.SideToMove = WHITE;
    if (game.StartingSide != WHITE && game.StartingSide != BLACK) game.StartingSide = WHITE;
}
void CheckCounters(SavedGame& game) {
    game.MoveNumber = std::max<int32_t>(game.MoveNumber, 1);
    game.RoundNumber = std::max<int32_t>(game.RoundNumber, 1);
}
void CheckOptions(SavedGame& game) {
    if (game.LoneSide != WHITE && game.LoneSide != BLACK) game.LoneSide = WHITE;
    if (game.ManySide != WHITE && game.ManySide != BLACK) game.ManySide = BLACK;
}
void CheckSize(SavedGame& game) {
    game.Rows = std::clamp<int16_t>(game.Rows, kMinRows, kMaxRows);
    game.Cols = std::clamp<int16_t>(game.Cols, kMinCols, kMaxCols);
}
void CheckHistoryIndex(SavedGame& game) {
    if (game.History.Index < 0 || game.History.Index > kHistorySlots) game.History.Index = 0;
}
void CheckDrawState(SavedGame& game) {
    if (game.DrawRefuser < 0 || game.DrawRefuser > BLACK) game.DrawRefuser = 0;
}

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
    std::string text;
    CheckTimes(game);
    text += ItemLine()
                .Add(FormatDouble(game.TotalTime))
                .Add(FormatDouble(game.SideTime[WHITE]))
                .Add(FormatDouble(game.SideTime[BLACK]))
                .Text();
    CheckSides(game);
    text +=
        ItemLine().Add(FormatInteger(game.SideToMove)).Add(FormatInteger(game.StartingSide)).Text();
    CheckCounters(game);
    text +=
        ItemLine().Add(FormatInteger(game.MoveNumber)).Add(FormatInteger(game.RoundNumber)).Text();
    CheckOptions(game);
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
    CheckSize(game);
    text += ItemLine().Add(FormatInteger(game.Rows)).Add(FormatInteger(game.Cols)).Text();
    for (const Grid* grid : {&game.BaseBoard, &game.Board}) {
        for (int r = 0; r <= game.Rows; ++r) {
            std::string line;
            for (int c = 0; c <= game.Cols; ++c) line += FormatInteger((*grid)[r][c]);
            text += line + std::string(kLineEnd);
        }
    }
    CheckHistoryIndex(game);
    text += ItemLine().Add(FormatInteger(game.History.Index)).Text();
    for (int slot = 1; slot <= kHistorySlots; ++slot) {
        text += GridRows(game.History.Slot[slot], game.Rows, game.Cols) + std::string(kLineEnd);
    }
    CheckDrawState(game);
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
    if (!in.ReadDouble(game.TotalTime) || !in.ReadDouble(game.SideTime[WHITE]) ||
        !in.ReadDouble(game.SideTime[BLACK])) {
        return false;
    }
    CheckTimes(game);
    if (!in.ReadInteger(game.SideToMove) || !in.ReadInteger(game.StartingSide)) return false;
    CheckSides(game);
    if (!in.ReadInteger(game.MoveNumber) || !in.ReadInteger(game.RoundNumber)) return false;
    CheckCounters(game);
    if (!in.ReadFlag(game.RookOption) || !in.ReadFlag(game.QueenOption) ||
        !in.ReadFlag(game.PlainPieces) || !in.ReadFlag(game.RuleTwo) ||
        !in.ReadFlag(game.CaptureOption) || !in.ReadInteger(game.StartManyCount) ||
        !in.ReadInteger(game.LoneSide) || !in.ReadInteger(game.ManySide) ||
        !in.ReadInteger(game.MinManyPieces)) {
        return false;
    }
    CheckOptions(game);
    if (!in.ReadInteger(game.Rows) || !in.ReadInteger(game.Cols)) return false;
    CheckSize(game);
    if (!ReadGrid(in, game.BaseBoard, game.Rows, game.Cols)) return false;
    if (!ReadGrid(in, game.Board, game.Rows, game.Cols)) return false;
    if (!in.ReadInteger(game.History.Index)) return false;
    CheckHistoryIndex(game);
    for (int slot = 1; slot <= kHistorySlots; ++slot) {
        if (!ReadGrid(in, game.History.Slot[slot], game.Rows, game.Cols)) return false;
    }
    return in.ReadFlag(game.DrawRefused) && in.ReadInteger(game.DrawRefuser) &&
           in.ReadInteger(game.DrawDeadline) && in.ReadInteger(game.RefusalInfo[1]) &&
           in.ReadInteger(game.RefusalInfo[2]) && (CheckDrawState(game), true);
}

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
    rules.PlainPieces = game.PlainPieces;
    rules.RuleTwo = game.RuleTwo;
    rules.CaptureOption = game.CaptureOption;
    rules.StartManyCount = game.StartManyCount;
    rules.LoneSide = game.LoneSide;
    rules.ManySide = game.ManySide;
    rules.MinManyPieces = game.MinManyPieces;
    SetBoardSize(rules, game.Rows, game.Cols);
    // The file holds no piece kind, and its PlainPieces follows from the rook
    // and queen options as in every game.
    DeriveGameRules(rules);
    rules.BaseBoard = game.BaseBoard;
    position = game.Board;
    history = game.History;
}

}  // namespace hj
