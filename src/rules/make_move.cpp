/*
 * Seeds the ply stack from a position and applies moves in place to its boards. LoadPosition
 * rebuilds the header in row 0 and writes ply 0; PreparePlies also fills ply 1. CopyPly carries a
 * board and its header one ply on, so a move made there leaves the ply before unchanged. MakeMove
 * does not check legality. It updates the header under rule set TWO, while under rule set ONE
 * pieces are only sent back, so the counts stay as they were.
 */
#include "rules/make_move.h"

namespace hj {

void CopyPly(PlayState& play, int ply) {
    play.PlyBoard[ply] = play.PlyBoard[ply - 1];
}

void LoadPosition(PlayState& play, Position& position, int sideToMove) {
    const RuleState& rules = play.Rules;
    for (int c = 1; c <= 4; ++c) position[0][c] = 0;
    for (int r = 1; r <= rules.Rows; ++r) {
        for (int c = 1; c <= rules.Cols; ++c) {
            const Cell cell = position[r][c];
            if (cell < 0) ++position[0][HeaderCountCol(WHITE)];
            if (cell > 0) ++position[0][HeaderCountCol(BLACK)];
            if (rules.RuleTwo && IsPieceOf(rules.LoneSide, cell)) {
                position[0][kHeaderLoneRow] = static_cast<Cell>(r);
                position[0][kHeaderLoneCol] = static_cast<Cell>(c);
            }
        }
    }
    play.PlyBoard[0] = position;
    play.PlySide[0] = static_cast<int16_t>(sideToMove);
    // Plies 0 and 1 both belong to sideToMove and the sides alternate from there: with WHITE (1)
    // to move, PlySide begins 1, 1, 2, 1.
    int t = sideToMove;
    for (int i = 1; i < kPlyCount; ++i) {
        play.PlySide[i] = static_cast<int16_t>(t);
        t = Opponent(t);
    }
}

void PreparePlies(PlayState& play, Position& position, int sideToMove) {
    LoadPosition(play, position, sideToMove);
    CopyPly(play, 1);
}

Square SendBack(PlayState& play, int side, int ply, int row, int col) {
    const RuleState& rules = play.Rules;
    Grid& board = play.PlyBoard[ply];
    const bool fromRowOne = StartRow(rules, side) == 1;
    const int first = fromRowOne ? 1 : rules.Rows;
    const int step = fromRowOne ? 1 : -1;
    // The scan runs from the start row towards the piece, so the first empty square is the one
    // wanted. For a piece on row 4 that started on row 1, rows 1, 2 and 3 are tried; if all are
    // taken it stays put.
    for (int i = first; fromRowOne ? i < row : i > row; i += step) {
        if (IsEmptyCode(board[i][col])) {
            board[row][col] = rules.BaseBoard[row][col];
            board[i][col] = PieceCode(rules, SideSign(side), rules.PieceKind, i, col);
            return {i, col};
        }
    }
    return {row, col};
}

void MakeMove(PlayState& play, int ply, int side, int fromRow, int fromCol, int toRow, int toCol) {
    const RuleState& rules = play.Rules;
    Grid& board = play.PlyBoard[ply];
    const int opp = Opponent(side);
    board[fromRow][fromCol] = rules.BaseBoard[fromRow][fromCol];
    board[toRow][toCol] = PieceCode(rules, SideSign(side), rules.PieceKind, toRow, toCol);

    if (rules.RuleTwo) {
        if (board[0][kHeaderLoneRow] == fromRow && board[0][kHeaderLoneCol] == fromCol) {
            board[0][kHeaderLoneRow] = static_cast<Cell>(toRow);
            board[0][kHeaderLoneCol] = static_cast<Cell>(toCol);
        }
        // A slide of two squares also gets here, but its middle square is empty and nothing is
        // taken. A jump from row 1 to row 3 removes the enemy on row 2.
        if (Abs(fromRow - toRow) == 2 || Abs(fromCol - toCol) == 2) {
            const int mr = Midpoint(fromRow, toRow);
            const int mc = Midpoint(fromCol, toCol);
            if (IsPieceOf(opp, board[mr][mc])) {
                board[mr][mc] = rules.BaseBoard[mr][mc];
                Cell& count = board[0][HeaderCountCol(opp)];
                if (count > 0) --count;
            }
        }
        return;
    }

    // Rule set ONE: only the destination row is examined. A piece that lands
    // between two enemies goes back; then at most one enclosed enemy goes back,
    // the left one first.
    const int r = toRow;
    const int c = toCol;
    // The test of c against Cols must come before the read of column c + 1: on 8 columns, c = 8
    // would read index 9, past the end of the row.
    if (r != rules.GoalRow[side] && c > 1 && IsPieceOf(opp, board[r][c - 1]) && c < rules.Cols &&
        IsPieceOf(opp, board[r][c + 1])) {
        SendBack(play, side, ply, r, c);
    }
    if (r != rules.GoalRow[opp]) {
        if (c > 2 && IsPieceOf(opp, board[r][c - 1]) && IsPieceOf(side, board[r][c - 2])) {
            SendBack(play, opp, ply, r, c - 1);
        } else if (c < rules.Cols - 1 && IsPieceOf(opp, board[r][c + 1]) &&
                   IsPieceOf(side, board[r][c + 2])) {
            SendBack(play, opp, ply, r, c + 1);
        }
    }
}

}  // namespace hj
