/*
 * Translates the rules' grids and rule state into square sets for the fast search, and back again.
 * Covers is the gate: the builders rely on the board size, goal rows and piece codes it accepts
 * and repeat none of its tests. MakeFastRules then fills the mask tables once per search, and
 * LoadFastPly turns a grid into a position. StoreFastPly is its inverse on the board's squares and
 * the four header values a position carries.
 */
#include "computer/fast/fast_setup.h"

#include "computer/fast/fast_kernel.h"

namespace hj::fast {

bool Covers(const PlayState& play, const Grid& root) {
    const RuleState& rules = play.Rules;
    // Tested first, since the loops below index both grids by these sizes.
    if (rules.Rows < kMinRows || rules.Rows > kMaxRows || rules.Cols < kMinCols ||
        rules.Cols > kMaxCols) {
        return false;
    }
    // MakeFastRules takes the last row and row 1 as goals without reading GoalRow, so other goal
    // rows would be lost.
    if (rules.GoalRow[WHITE] != rules.Rows || rules.GoalRow[BLACK] != 1) return false;
    if (rules.PieceKind < 1 || rules.PieceKind > 3) return false;
    for (int r = 1; r <= rules.Rows; ++r) {
        for (int c = 1; c <= rules.Cols; ++c) {
            const int cell = root[r][c];
            if (rules.BaseBoard[r][c] != 0) return false;
            // A square set keeps only the side, and StoreFastPly writes back plus or minus
            // PieceKind, so any other code could not be restored.
            if (cell != 0 && cell != rules.PieceKind && cell != -rules.PieceKind) return false;
        }
    }
    if (rules.RuleTwo) {
        if (rules.LoneSide != WHITE || rules.ManySide != BLACK) return false;
        const int lr = root[0][kHeaderLoneRow];
        const int lc = root[0][kHeaderLoneCol];
        // Bounds for reading root[lr][lc] below. Row or column 0 passes, being inside the grid
        // though off the board.
        if (lr < 0 || lr >= kGridRows || lc < 0 || lc >= kGridCols) return false;
        // A lone-side code off the board would be examined by the generator.
        if (!OnBoard(rules, lr, lc) && IsPieceOf(WHITE, root[lr][lc])) return false;
    }
    return true;
}

FastRules MakeFastRules(const RuleState& rules) {
    FastRules fast;
    fast.Rows = rules.Rows;
    fast.Cols = rules.Cols;
    fast.RuleTwo = rules.RuleTwo;
    fast.Capture = rules.RuleTwo && rules.CaptureOption;
    // Rook wins over queen, and sliders with neither option move like queens,
    // as the legality test reads the flags.
    fast.Kind = rules.PlainPieces ? Style::Step : rules.RookOption ? Style::Rook : Style::Queen;
    fast.PieceKind = rules.PieceKind;
    fast.MinMany = rules.MinManyPieces;
    fast.StartMany = rules.StartManyCount;
    // These masks come first because the later tables are combined from them.
    for (int r = 1; r <= rules.Rows; ++r) {
        for (int c = 1; c <= rules.Cols; ++c) {
            const Bits bit = Bit(Sq(r, c));
            fast.Board |= bit;
            fast.RowMask[r] |= bit;
            fast.ColMask[c] |= bit;
        }
    }
    fast.GoalMask[WHITE] = fast.RowMask[rules.Rows];
    fast.GoalMask[BLACK] = fast.RowMask[1];
    // Distances are stored as binary digits: plane b holds the rows whose distance has bit b set.
    // A row 5 away (101) is in planes 0 and 2. A set's total distance is then popcounts weighted
    // 1, 2 and 4, and three planes reach 7.
    for (int side = WHITE; side <= BLACK; ++side) {
        const int start = StartRow(rules, side);
        for (int r = 1; r <= rules.Rows; ++r) {
            const int d = Abs(start - r);
            for (int b = 0; b < 3; ++b) {
                if (d & (1 << b)) fast.StartDistance[side][b] |= fast.RowMask[r];
            }
        }
    }
    // RowsBelow[k] is rows 1 to k - 1, so entry 1 is empty and entry Rows + 1 is the whole board.
    for (int k = 0; k < kGridRows + 2; ++k) {
        for (int r = 1; r < k && r <= rules.Rows; ++r) fast.RowsBelow[k] |= fast.RowMask[r];
    }
    for (int k = 0; k < kGridRows; ++k) {
        for (int r = k + 1; r <= rules.Rows; ++r) fast.RowsAbove[k] |= fast.RowMask[r];
    }
    // Origins include the grid's border, as the header's lone square may lie there. BeyondOff
    // keeps the neighbours with no board square behind them in the same direction: from row 2, a
    // neighbour in row 1 has row 0 behind it.
    for (int lr = 0; lr < kGridRows; ++lr) {
        for (int lc = 0; lc < kGridCols; ++lc) {
            for (int d = 1; d <= 8; ++d) {
                const int r = lr + DirTable[d].Row;
                const int c = lc + DirTable[d].Col;
                if (!OnBoard(rules, r, c)) continue;
                fast.Neighbours[Sq(lr, lc)] |= Bit(Sq(r, c));
                if (!OnBoard(rules, r + DirTable[d].Row, c + DirTable[d].Col)) {
                    fast.BeyondOff[Sq(lr, lc)] |= Bit(Sq(r, c));
                }
            }
        }
    }
    for (int lr = 0; lr < kGridRows; ++lr) {
        for (int r = 1; r <= rules.Rows; ++r) {
            for (int b = 0; b < 3; ++b) {
                if (Abs(r - lr) & (1 << b)) fast.RowDistance[lr][b] |= fast.RowMask[r];
            }
        }
    }
    // Columns take a fourth plane, for distances up to 15.
    for (int lc = 0; lc < kGridCols; ++lc) {
        for (int c = 1; c <= rules.Cols; ++c) {
            for (int b = 0; b < 4; ++b) {
                if (Abs(c - lc) & (1 << b)) fast.ColDistance[lc][b] |= fast.ColMask[c];
            }
        }
    }
    // Runs last because Count is given these same tables. Each square gets the count of a single
    // BLACK piece there with the rest of the board empty.
    if (fast.RuleTwo) {
        WithKernel(fast, [&](auto kernel) {
            using K = decltype(kernel);
            for (int sq = 0; sq < kGridRows * kGridCols; ++sq) {
                if (!(fast.Board & Bit(sq))) continue;
                FastPly one;
                one.Men[BLACK] = Bit(sq);
                fast.ManyMostMoves[sq] = static_cast<uint8_t>(
                    K::template Count<BLACK>(fast, one, fast.Board & ~Bit(sq)));
            }
        });
    }
    return fast;
}

FastPly LoadFastPly(const FastRules& fast, const Grid& grid) {
    FastPly ply;
    for (int r = 1; r <= fast.Rows; ++r) {
        for (int c = 1; c <= fast.Cols; ++c) {
            // The sign alone gives the side: negative is WHITE, positive BLACK.
            if (grid[r][c] < 0) ply.Men[WHITE] |= Bit(Sq(r, c));
            if (grid[r][c] > 0) ply.Men[BLACK] |= Bit(Sq(r, c));
        }
    }
    ply.LoneRow = grid[0][kHeaderLoneRow];
    ply.LoneCol = grid[0][kHeaderLoneCol];
    // The counts are taken from the header, not recounted from the squares.
    ply.Count[WHITE] = grid[0][HeaderCountCol(WHITE)];
    ply.Count[BLACK] = grid[0][HeaderCountCol(BLACK)];
    return ply;
}

void StoreFastPly(const FastRules& fast, const FastPly& ply, const Grid& root, Grid& grid) {
    // Supplies the cells a position does not hold: those outside the board and the rest of row 0.
    grid = root;
    for (int r = 1; r <= fast.Rows; ++r) {
        for (int c = 1; c <= fast.Cols; ++c) {
            const Bits bit = Bit(Sq(r, c));
            grid[r][c] = (ply.Men[WHITE] & bit)   ? static_cast<Cell>(-fast.PieceKind)
                         : (ply.Men[BLACK] & bit) ? fast.PieceKind
                                                  : Cell{0};
        }
    }
    grid[0][kHeaderLoneRow] = ply.LoneRow;
    grid[0][kHeaderLoneCol] = ply.LoneCol;
    grid[0][HeaderCountCol(WHITE)] = ply.Count[WHITE];
    grid[0][HeaderCountCol(BLACK)] = ply.Count[BLACK];
}

}  // namespace hj::fast
