/*
 * Appends to move lists and keeps the derived rule values in step with board size and options.
 */
#include "rules/board.h"

#include <algorithm>

namespace hj {

void AddMove(MoveList& list, int fromRow, int fromCol, int toRow, int toCol) {
    // Raised before the write because entries start at 1.
    list.Count = static_cast<int16_t>(std::min(list.Count + 1, kMaxMoves));
    list.Entries[list.Count] = Move{1, static_cast<int16_t>(fromRow), static_cast<int16_t>(fromCol),
                                    static_cast<int16_t>(toRow), static_cast<int16_t>(toCol)};
}

namespace {

void SetGoalRows(RuleState& rules) {
    // WHITE heads for the highest row and BLACK for row 1, which makes StartRow 1 for WHITE and
    // Rows for BLACK.
    rules.GoalRow[WHITE] = rules.Rows;
    rules.GoalRow[BLACK] = 1;
}

}  // namespace

void SetBoardSize(RuleState& rules, int rows, int cols) {
    rules.Rows = static_cast<int16_t>(std::clamp(rows, kMinRows, kMaxRows));
    rules.Cols = static_cast<int16_t>(std::clamp(cols, kMinCols, kMaxCols));
    SetGoalRows(rules);
}

void DeriveGameRules(RuleState& rules) {
    SetGoalRows(rules);
    rules.PlainPieces = !(rules.RookOption || rules.QueenOption);
    rules.PieceKind = 1;
    if (rules.RookOption) rules.PieceKind = 2;
    // Set last, so the kind is 3 when both options are on.
    if (rules.QueenOption) rules.PieceKind = 3;
}

}  // namespace hj
