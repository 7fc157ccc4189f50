/*
 * Scores a ply position on the grids and tells whether it is already decided. Evaluate asks
 * EvalSide for the side to move and then for its opponent, stops at the first decided score and
 * otherwise returns the difference. EvalSide tests the decided cases before it adds up material,
 * mobility, distance and, under rule set TWO, the siege terms from Closeness and Surround. Piece
 * counts and the lone piece's square come from header row 0 of the grid, so they must agree with
 * the pieces on it. DecidedWinner repeats some of EvalSide's tests, and Kernel in fast_kernel.h
 * holds the same rules on bit sets, so a change to a rule must be made in all of them.
 */
#include "computer/evaluation.h"

#include <algorithm>

namespace hj {

namespace {

// An undecided score never reads as decided, whatever a damaged saved game
// holds (StartManyCount is not checked when read).
int16_t Undecided(int score) {
    // The result lies in -32766..32766, so 40000 becomes 32766 and the cast cannot overflow.
    return static_cast<int16_t>(std::clamp(score, kLost + 1, kWon - 1));
}

// Reads the header cell without counting the grid, so a capture must update the header too.
int ManyCount(const RuleState& rules, const Grid& board) {
    return board[0][HeaderCountCol(rules.ManySide)];
}

}  // namespace

int16_t GoalCount(const PlayState& play, int side, int ply) {
    const RuleState& rules = play.Rules;
    const Grid& board = play.PlyBoard[ply];
    int n = 0;
    for (int c = 1; c <= rules.Cols; ++c) n += IsPieceOf(side, board[rules.GoalRow[side]][c]);
    return static_cast<int16_t>(n);
}

int16_t Closeness(const PlayState& play, int ply) {
    const RuleState& rules = play.Rules;
    const Grid& board = play.PlyBoard[ply];
    const int lr = board[0][kHeaderLoneRow];
    const int lc = board[0][kHeaderLoneCol];
    int sum = 0;
    for (int r = 1; r <= rules.Rows; ++r) {
        for (int c = 1; c <= rules.Cols; ++c) {
            if (IsPieceOf(rules.ManySide, board[r][c])) {
                // With 6 rows, 8 columns and the lone piece on (3,4), a piece on (2,5) adds 5 + 7
                // = 12 and one on (6,8) adds 3 + 4 = 7.
                sum += (rules.Rows - Abs(r - lr)) + (rules.Cols - Abs(c - lc));
            }
        }
    }
    return static_cast<int16_t>(sum);
}

SurroundCount Surround(const PlayState& play, int ply) {
    const RuleState& rules = play.Rules;
    const Grid& board = play.PlyBoard[ply];
    const int lr = board[0][kHeaderLoneRow];
    const int lc = board[0][kHeaderLoneCol];
    SurroundCount count;
    for (int r = lr - 1; r <= lr + 1; ++r) {
        for (int c = lc - 1; c <= lc + 1; ++c) {
            // The board test must come before the cell is read: beside a lone piece on row 1 lies
            // row 0, which holds header values, not pieces.
            if ((r == lr && c == lc) || !OnBoard(rules, r, c)) continue;
            if (!IsPieceOf(rules.ManySide, board[r][c])) continue;
            ++count.Neighbours;
            // Sign gives the step away from the lone piece, so the square beyond continues the
            // same line: lone piece (3,4), neighbour (2,5), beyond (1,6).
            const int br = r + Sign(r - lr);
            const int bc = c + Sign(c - lc);
            if (!OnBoard(rules, br, bc) || IsPieceOf(rules.ManySide, board[br][bc]))
                ++count.Covered;
        }
    }
    return count;
}

int16_t EvalSide(const PlayState& play, int ply, int side) {
    const RuleState& rules = play.Rules;
    const Grid& board = play.PlyBoard[ply];
    const int lr = board[0][kHeaderLoneRow];
    const bool isLone = side == rules.LoneSide;
    const bool isMany = side == rules.ManySide;
    int score = 0;

    if (rules.RuleTwo) {
        // Too few pieces left to the many side.
        if (ManyCount(rules, board) < rules.MinManyPieces) return isLone ? kWon : kLost;
        // Break-through: the lone piece has passed every piece of the many side.
        for (int r = rules.Rows; r >= 1; --r) {
            // Rows are scanned from the highest down, and c ends at Cols + 1 when a row holds no
            // piece of the many side. The first row that has one settles the test: with the lone
            // piece on row 5, a highest row of 4 wins for it, while 5 does not.
            int c = 1;
            while (c <= rules.Cols && !IsPieceOf(rules.ManySide, board[r][c])) ++c;
            if (c <= rules.Cols) {
                if (r < lr) return isLone ? kWon : kLost;
                break;
            }
        }
    } else {
        const int n = GoalCount(play, side, ply);
        if (n == rules.Cols) return kWon;
        score += 1000 * n;
    }

    // Comes after the winning cases, so a side with a full goal row still wins when it has no move
    // left.
    if (play.MoveCount[side] < 1) return kLost;
    score += play.MoveCount[side];

    if (rules.RuleTwo && rules.CaptureOption) {
        const int k = ManyCount(rules, board);
        if (isMany) {
            score += 1000 * k;
        } else if (isLone) {
            // The lone side earns 1000 for each piece missing since the start: with 8 at the start
            // and 6 left it gets 2000, the many side 6000.
            score += 1000 * (rules.StartManyCount - k);
        }
    }

    const int start = StartRow(rules, side);
    for (int r = 1; r <= rules.Rows; ++r) {
        for (int c = 1; c <= rules.Cols; ++c) {
            if (!IsPieceOf(side, board[r][c])) continue;
            const int d = 10 * Abs(start - r);
            if (!rules.RuleTwo) {
                score += d;
            } else if (r < lr - 2) {
                // Only rows more than two below the lone piece's row number count: with it on row
                // 6, rows 1 to 3. Many pieces there lose ten points per row from their start row.
                if (isMany) {
                    score -= d;
                } else if (isLone) {
                    score += d;
                }
            }
        }
    }

    if (rules.RuleTwo) {
        const int a = Closeness(play, ply);
        const SurroundCount siege = Surround(play, ply);
        // With captures a covered neighbour is worth +1000 and an uncovered one -1000: 3
        // neighbours, 2 of them covered, give 1000. Without captures they give 3000.
        const int t = rules.CaptureOption ? 1000 * (2 * siege.Covered - siege.Neighbours) + a
                                          : 1000 * siege.Neighbours + a;
        if (isMany) {
            score += t;
        } else if (isLone) {
            score -= t;
        }
    }
    return Undecided(score);
}

int DecidedWinner(const PlayState& play, int ply) {
    const RuleState& rules = play.Rules;
    if (!rules.RuleTwo) {
        // BLACK is tested first, which settles a position where both goal rows are full.
        if (GoalCount(play, BLACK, ply) == rules.Cols) return BLACK;
        if (GoalCount(play, WHITE, ply) == rules.Cols) return WHITE;
        return 0;
    }
    const Grid& board = play.PlyBoard[ply];
    if (ManyCount(rules, board) < rules.MinManyPieces) return rules.LoneSide;
    const int lr = board[0][kHeaderLoneRow];
    for (int r = rules.Rows; r >= 1; --r) {
        for (int c = 1; c <= rules.Cols; ++c) {
            // The first piece met stands on the many side's highest row, so it alone decides and
            // the scan can stop.
            if (IsPieceOf(rules.ManySide, board[r][c])) return r < lr ? rules.LoneSide : 0;
        }
    }
    return 0;
}

int16_t Evaluate(const PlayState& play, int ply) {
    const int side = play.PlySide[ply];
    const int16_t a = EvalSide(play, ply, side);
    if (Abs(a) == kWon) return a;
    const int16_t b = EvalSide(play, ply, Opponent(side));
    // The opponent's win is this side's loss, hence the sign change; -32767 negates within
    // int16_t.
    if (Abs(b) == kWon) return static_cast<int16_t>(-b);
    // The difference is taken as int and can leave the 16-bit range: 20000 - (-20000) = 40000 is
    // clamped to 32766.
    return Undecided(a - b);
}

}  // namespace hj
