#include "rules/board.h"

#include <algorithm>

namespace hj {

void AddMove(MoveList& list, int fromRow, int fromCol, int toRow, int toCol) {
    list.Count = static_cast<int16_t>(std::min(list.Count + 1, kMaxMoves));
    list.Entries[list.Count] = Move{1, static_cast<int16_t>(fromRow), static_cast<int16_t>(fromCol),
                                    static_cast<int16_t>(toRow), static_cast<int16_t>(toCol)};
}

void SetBoardSize(RuleState& rules, int rows, int cols) {
    rules.Rows = static_cast<int16_t>(std::clamp(rows, kMinRows, kMaxRows));
    rules.Cols = static_cast<int16_t>(std::clamp(cols, kMinCols, kMaxCols));
    rules.GoalRow[WHITE] = rules.Rows;
    rules.GoalRow[BLACK] = 1;
}

void DerivePieceKind(RuleState& rules) {
    rules.PieceKind = 1;
    if (rules.RookOption) rules.PieceKind = 2;
    if (rules.QueenOption) rules.PieceKind = 3;
}

}  // namespace hj
