#pragma once
// Move counting, ordered move generation and move making on the fast board.
// The generator stores exactly the list of the rules' GenerateMoves, in the
// same order and with the same random draws; the counter gives its count
// without storing or drawing.
#include "computer/fast_board.h"
#include "rules/random.h"

namespace hj::fast {

inline Bits EmptySquares(const FastRules& rules, const FastPly& ply) {
    return rules.Board & ~(ply.Men[WHITE] | ply.Men[BLACK]);
}

// The lone piece's square when the header names a square holding it, else -1.
inline int LoneSquare(const FastRules& rules, const FastPly& ply) {
    if (ply.LoneRow < 1 || ply.LoneRow > rules.Rows || ply.LoneCol < 1 ||
        ply.LoneCol > rules.Cols) {
        return -1;
    }
    const int sq = Sq(ply.LoneRow, ply.LoneCol);
    return ply.Men[WHITE] & Bit(sq) ? sq : -1;
}

inline bool IsLone(const FastRules& rules, int side) {
    return rules.RuleTwo && side == WHITE;
}

// Moves of all pieces of a side that moves towards its goal row.
inline int CountGoalward(const FastRules& rules, const FastPly& ply, int side, Bits empty) {
    const Bits movable = ply.Men[side] & ~rules.GoalMask[side];
    int n = 0;
    for (int d = 1; d <= 8; ++d) {
        if (!(rules.MoveDirs[side] & (1u << d))) continue;
        n += rules.Kind == Style::Step ? PopCount(Shift(movable, Delta(d)) & empty)
                                       : PopCount(SlideAll(movable, Delta(d), empty));
    }
    return n;
}

// Two-square moves of the lone piece in direction d: jump over an enemy, or
// (sliders only) a slide over an empty square.
inline bool IsJump(const FastRules& rules, Bits piece, int d, Bits empty, Bits enemies) {
    return (rules.JumpDirs & (1u << d)) && (Shift(piece, Delta(d)) & enemies) &&
           (Shift(piece, 2 * Delta(d)) & empty);
}
inline bool IsTwoSlide(const FastRules& rules, Bits piece, int d, Bits empty) {
    return rules.Kind != Style::Step && (rules.LoneDirs & (1u << d)) &&
           (Shift(piece, Delta(d)) & empty) && (Shift(piece, 2 * Delta(d)) & empty);
}

// The lone piece's moves: pass 1 (steps, or slides and jumps) and with the
// capture option pass 2 (every two-square move again).
inline int CountLone(const FastRules& rules, const FastPly& ply, Bits empty) {
    const int sq = LoneSquare(rules, ply);
    if (sq < 0) return 0;
    const Bits piece = Bit(sq);
    const Bits enemies = ply.Men[BLACK];
    int n = 0;
    for (int d = 1; d <= 8; ++d) {
        const bool jump = rules.Capture && IsJump(rules, piece, d, empty, enemies);
        if (rules.LoneDirs & (1u << d)) {
            n += rules.Kind == Style::Step ? (Shift(piece, Delta(d)) & empty) != 0
                                           : PopCount(Slide(sq, d, empty));
        }
        if (rules.Capture) {
            n += jump * (rules.Kind == Style::Step ? 1 : 2);
            n += IsTwoSlide(rules, piece, d, empty);
        }
    }
    return n;
}

// The number of moves GenerateMoves would list for `side`.
inline int CountMovesFast(const FastRules& rules, const FastPly& ply, int side) {
    const Bits empty = EmptySquares(rules, ply);
    const int n =
        IsLone(rules, side) ? CountLone(rules, ply, empty) : CountGoalward(rules, ply, side, empty);
    return n < kMaxMoves ? n : kMaxMoves;
}

inline void Push(MoveList& list, int fromRow, int fromCol, int toRow, int toCol) {
    const int n = list.Count < kMaxMoves ? list.Count + 1 : kMaxMoves;
    list.Count = static_cast<int16_t>(n);
    list.Entries[n] = Move{1, static_cast<int16_t>(fromRow), static_cast<int16_t>(fromCol),
                           static_cast<int16_t>(toRow), static_cast<int16_t>(toCol)};
}

// Scan mode's destinations of one slider.
inline Bits ScanTargets(const FastRules& rules, const FastPly& ply, int side, int sq, Bits empty) {
    Bits targets = 0;
    if (IsLone(rules, side)) {
        for (int d = 1; d <= 8; ++d) {
            if (rules.LoneDirs & (1u << d)) targets |= Slide(sq, d, empty);
            if (rules.Capture && IsJump(rules, Bit(sq), d, empty, ply.Men[BLACK])) {
                targets |= Shift(Bit(sq), 2 * Delta(d));
            }
        }
        return targets;
    }
    if (Bit(sq) & rules.GoalMask[side]) return 0;
    for (int d = 1; d <= 8; ++d) {
        if (rules.MoveDirs[side] & (1u << d)) targets |= Slide(sq, d, empty);
    }
    return targets;
}

// Step mode's legal directions of one piece in pass 1 or 2.
inline unsigned StepDirections(const FastRules& rules, const FastPly& ply, int side, int sq,
                               int pass, Bits empty) {
    const Bits piece = Bit(sq);
    unsigned dirs = 0;
    if (pass == 2) {
        for (int d = 1; d <= 8; ++d) {
            if (IsJump(rules, piece, d, empty, ply.Men[BLACK]) ||
                IsTwoSlide(rules, piece, d, empty)) {
                dirs |= 1u << d;
            }
        }
        return dirs;
    }
    unsigned allowed = rules.LoneDirs;
    if (!IsLone(rules, side)) {
        if (piece & rules.GoalMask[side]) return 0;
        allowed = rules.MoveDirs[side];
    }
    for (int d = 1; d <= 8; ++d) {
        if ((allowed & (1u << d)) && (Shift(piece, Delta(d)) & empty)) dirs |= 1u << d;
    }
    return dirs;
}

inline void GeneratePiece(const FastRules& rules, const FastPly& ply, int side, int sq, int pass,
                          Bits empty, RandomGen& random, MoveList& list) {
    const int r = RowOf(sq);
    const int c = ColOf(sq);
    ShuffleList a;
    ShuffleList b;
    if (pass == 1 && rules.Kind != Style::Step) {
        const int rowSpan = 2 * rules.Rows + 1;
        const int colSpan = 2 * rules.Cols + 1;
        Shuffle(random, a, rowSpan);
        Shuffle(random, b, colSpan);
        Bits targets = ScanTargets(rules, ply, side, sq, empty);
        // Row offsets in the order of A; within a row the columns in the order
        // of B, looked up only where the row holds more than one destination.
        for (int i = 1; i <= rowSpan && targets; ++i) {
            const int toRow = r + a[i] - rules.Rows - 1;
            if (toRow < 1 || toRow > rules.Rows) continue;
            Bits inRow = targets & rules.RowMask[toRow];
            if (!inRow) continue;
            targets &= ~inRow;
            if (!(inRow & (inRow - 1))) {
                Push(list, r, c, toRow, ColOf(LowestSquare(inRow)));
                continue;
            }
            for (int j = 1; j <= colSpan && inRow; ++j) {
                const int toCol = c + b[j] - rules.Cols - 1;
                if (toCol < 1 || toCol > rules.Cols) continue;
                const Bits bit = Bit(Sq(toRow, toCol));
                if (inRow & bit) {
                    Push(list, r, c, toRow, toCol);
                    inRow &= ~bit;
                }
            }
        }
        return;
    }
    Shuffle(random, a, 8);
    Shuffle(random, b, 1);
    const unsigned dirs = StepDirections(rules, ply, side, sq, pass, empty);
    if (!dirs) return;
    for (int i = 1; i <= 8; ++i) {
        const int d = a[i];
        if (dirs & (1u << d)) {
            Push(list, r, c, r + pass * DirTable[d].Row, c + pass * DirTable[d].Col);
        }
    }
}

// GenerateMoves on the fast board: the same list, in the same order.
inline void GenerateMovesFast(const FastRules& rules, const FastPly& ply, int side,
                              RandomGen& random, MoveList& list) {
    list.Count = 0;
    const Bits empty = EmptySquares(rules, ply);
    if (IsLone(rules, side)) {
        const int sq = LoneSquare(rules, ply);
        if (sq < 0) return;
        GeneratePiece(rules, ply, side, sq, 1, empty, random, list);
        if (rules.Capture) GeneratePiece(rules, ply, side, sq, 2, empty, random, list);
        return;
    }
    for (Bits pieces = ply.Men[side]; pieces; pieces &= pieces - 1) {
        GeneratePiece(rules, ply, side, LowestSquare(pieces), 1, empty, random, list);
    }
}

inline void SendBackFast(const FastRules& rules, FastPly& ply, int side, int row, int col) {
    const Bits empty = EmptySquares(rules, ply);
    const Bits free =
        empty & rules.ColMask[col] & (side == WHITE ? rules.RowsBelow[row] : rules.RowsAbove[row]);
    if (!free) return;
    const int to = side == WHITE ? LowestSquare(free) : HighestSquare(free);
    ply.Men[side] = (ply.Men[side] & ~Bit(Sq(row, col))) | Bit(to);
}

inline bool Holds(Bits men, int row, int col) {
    return (men >> Sq(row, col)) & 1;
}

// MakeMove on the fast board.
inline void MakeMoveFast(const FastRules& rules, FastPly& ply, int side, const Move& move) {
    const int opp = Opponent(side);
    const int fr = move.FromRow;
    const int fc = move.FromCol;
    const int r = move.ToRow;
    const int c = move.ToCol;
    ply.Men[side] = (ply.Men[side] & ~Bit(Sq(fr, fc))) | Bit(Sq(r, c));
    if (rules.RuleTwo) {
        if (ply.LoneRow == fr && ply.LoneCol == fc) {
            ply.LoneRow = static_cast<int16_t>(r);
            ply.LoneCol = static_cast<int16_t>(c);
        }
        if (Abs(fr - r) == 2 || Abs(fc - c) == 2) {
            const Bits mid = Bit(Sq(Midpoint(fr, r), Midpoint(fc, c)));
            if (ply.Men[opp] & mid) {
                ply.Men[opp] &= ~mid;
                if (ply.Count[opp] > 0) --ply.Count[opp];
            }
        }
        return;
    }
    const int ownGoal = side == WHITE ? rules.Rows : 1;
    const int oppGoal = side == WHITE ? 1 : rules.Rows;
    if (r != ownGoal && c > 1 && Holds(ply.Men[opp], r, c - 1) && c < rules.Cols &&
        Holds(ply.Men[opp], r, c + 1)) {
        SendBackFast(rules, ply, side, r, c);
    }
    if (r != oppGoal) {
        if (c > 2 && Holds(ply.Men[opp], r, c - 1) && Holds(ply.Men[side], r, c - 2)) {
            SendBackFast(rules, ply, opp, r, c - 1);
        } else if (c < rules.Cols - 1 && Holds(ply.Men[opp], r, c + 1) &&
                   Holds(ply.Men[side], r, c + 2)) {
            SendBackFast(rules, ply, opp, r, c + 1);
        }
    }
}

}  // namespace hj::fast
