/*
 * Decides which moves are legal on one board of the ply stack, and lists or counts them.
 * GenerateMoves and CountMoves go through the same squares and passes and put each candidate
 * target to IsLegalMove, which holds the rules and leaves the squares between to IsPathClear for
 * rooks and queens. Only GenerateMoves changes the play state: it replaces one move list and draws
 * from play.Random. The lone piece is found through the header in row 0, so that header must be
 * current before either is called.
 */
#include "rules/moves.h"

#include <algorithm>

#include "rules/random.h"

namespace hj {

namespace {

// The squares the generator examines for `side`: every square in board order,
// or under rule set TWO for the lone side only the lone piece's square.
template <typename Visit>
void ForEachPieceSquare(const PlayState& play, int ply, int side, Visit&& visit) {
    const RuleState& rules = play.Rules;
    const Grid& board = play.PlyBoard[ply];
    if (rules.RuleTwo && side == rules.LoneSide) {
        const int r = board[0][kHeaderLoneRow];
        const int c = board[0][kHeaderLoneCol];
        // The range test keeps the header values from indexing outside the grid, and nothing is
        // visited when the square named there holds no piece of the lone side.
        if (r >= 0 && r < kGridRows && c >= 0 && c < kGridCols && IsPieceOf(side, board[r][c])) {
            visit(r, c);
        }
        return;
    }
    for (int r = 1; r <= rules.Rows; ++r) {
        for (int c = 1; c <= rules.Cols; ++c) {
            if (IsPieceOf(side, board[r][c])) visit(r, c);
        }
    }
}

// The second pass looks two squares away for capture jumps, which only the lone side can make, and
// only with CaptureOption.
int PassCount(const RuleState& rules, int side) {
    return rules.RuleTwo && rules.CaptureOption && side == rules.LoneSide ? 2 : 1;
}

}  // namespace

bool IsPathClear(const PlayState& play, int ply, int /*side*/, int fromRow, int fromCol, int toRow,
                 int toCol) {
    const Grid& board = play.PlyBoard[ply];
    const int stepRow = Sign(toRow - fromRow);
    const int stepCol = Sign(toCol - fromCol);
    if (stepRow == 0 && stepCol == 0) return false;
    int r = fromRow;
    int c = fromCol;
    // The target square is tested too. If the two squares share no row, column or diagonal, the
    // walk misses the target and ends at a piece or the board's edge: from (1, 1) towards (2, 3)
    // it goes to (2, 2), then (3, 3).
    while (r != toRow || c != toCol) {
        r += stepRow;
        c += stepCol;
        if (!OnBoard(play.Rules, r, c) || !IsEmptyCode(board[r][c])) return false;
    }
    return true;
}

bool IsLegalMove(const PlayState& play, int ply, int side, int fromRow, int fromCol, int toRow,
                 int toCol) {
    const RuleState& rules = play.Rules;
    const Grid& board = play.PlyBoard[ply];
    const int opp = Opponent(side);
    const int dr = Abs(fromRow - toRow);
    const int dc = Abs(fromCol - toCol);
    const bool lone = rules.RuleTwo && side == rules.LoneSide;
    const bool mayCapture = lone && rules.CaptureOption;

    if (!OnBoard(rules, fromRow, fromCol) || !IsPieceOf(side, board[fromRow][fromCol]))
        return false;
    if (!OnBoard(rules, toRow, toCol) || !IsEmptyCode(board[toRow][toCol])) return false;
    if (dr == 0 && dc == 0) return false;
    if (!lone) {
        const int start = StartRow(rules, side);
        // Comparing distances from the start row lets one test serve both sides. For a start on
        // row 1, going from row 3 to row 2 gives 1 < 2 and is refused, while a sideways move gives
        // equal distances and passes.
        if (Abs(toRow - start) < Abs(fromRow - start)) return false;  // back towards the start
        if (fromRow == rules.GoalRow[side]) return false;             // home pieces stay
    }
    if (rules.RuleTwo && rules.PlainPieces && dr != dc) return false;
    if (dr > 1 || dc > 1) {
        // Both distances are 0 or 2 here, so the midpoint is exact: rows 2 and 4 give 3. This
        // stands before the rook and queen tests, so a lone rook may also jump diagonally.
        if (mayCapture && dr <= 2 && dc <= 2 && dr != 1 && dc != 1 &&
            IsPieceOf(opp, board[Midpoint(fromRow, toRow)][Midpoint(fromCol, toCol)])) {
            return true;  // a capture jump
        }
        if (rules.PlainPieces) return false;
    }
    if (rules.PlainPieces) return true;
    if (rules.RookOption && dr > 0 && dc > 0) return false;
    if (rules.QueenOption && dr > 0 && dc > 0 && dr != dc) return false;
    return IsPathClear(play, ply, side, fromRow, fromCol, toRow, toCol);
}

void GenerateMoves(PlayState& play, int ply) {
    const RuleState& rules = play.Rules;
    const int side = play.PlySide[ply];
    MoveList& list = play.MoveLists[ply];
    list.Count = 0;
    // The spans cover the offsets from -Rows to +Rows and from -Cols to +Cols. With 6 rows rowSpan
    // is 13, and r + a[i] - 7 runs from r - 6 to r + 6; IsLegalMove refuses targets off the board.
    const int rowSpan = 2 * rules.Rows + 1;
    const int colSpan = 2 * rules.Cols + 1;
    for (int pass = 1; pass <= PassCount(rules, side); ++pass) {
        ForEachPieceSquare(play, ply, side, [&](int r, int c) {
            ShuffleList a;
            ShuffleList b;
            if (pass == 1 && !rules.PlainPieces) {
                // Scan mode: every offset pair, rows in the order of A, columns in
                // the order of B.
                Shuffle(play.Random, a, rowSpan);
                Shuffle(play.Random, b, colSpan);
                for (int i = 1; i <= rowSpan; ++i) {
                    const int toRow = r + a[i] - rules.Rows - 1;
                    for (int j = 1; j <= colSpan; ++j) {
                        const int toCol = c + b[j] - rules.Cols - 1;
                        if (IsLegalMove(play, ply, side, r, c, toRow, toCol)) {
                            AddMove(list, r, c, toRow, toCol);
                        }
                    }
                }
                return;
            }
            // Step mode: the eight directions in a shuffled order, `pass` squares
            // far. The one-entry shuffle draws numbers and changes nothing.
            Shuffle(play.Random, a, 8);
            // Dropping this call would leave play.Random at another point of its sequence and so
            // change the order of the lists generated afterwards.
            Shuffle(play.Random, b, 1);
            for (int i = 1; i <= 8; ++i) {
                const int toRow = r + pass * DirTable[a[i]].Row;
                const int toCol = c + pass * DirTable[a[i]].Col;
                if (IsLegalMove(play, ply, side, r, c, toRow, toCol)) {
                    AddMove(list, r, c, toRow, toCol);
                }
            }
        });
    }
}

// The passes and squares must stay the same as in GenerateMoves for the two counts to agree. For a
// lone rook or queen with CaptureOption, a legal move of two squares is met in both passes, so it
// counts twice here just as it is added twice there.
int CountMoves(const PlayState& play, int ply, int side) {
    const RuleState& rules = play.Rules;
    int count = 0;
    for (int pass = 1; pass <= PassCount(rules, side); ++pass) {
        ForEachPieceSquare(play, ply, side, [&](int r, int c) {
            if (pass == 1 && !rules.PlainPieces) {
                for (int dr = -rules.Rows; dr <= rules.Rows; ++dr) {
                    for (int dc = -rules.Cols; dc <= rules.Cols; ++dc) {
                        count += IsLegalMove(play, ply, side, r, c, r + dr, c + dc);
                    }
                }
                return;
            }
            for (int i = 1; i <= 8; ++i) {
                count += IsLegalMove(play, ply, side, r, c, r + pass * DirTable[i].Row,
                                     c + pass * DirTable[i].Col);
            }
        });
    }
    return std::min(count, kMaxMoves);
}

}  // namespace hj
