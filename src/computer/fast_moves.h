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

// Where generated moves go: entries count + 1, ... of a list, with the list's
// cap (the count stays 300 and the last entry is overwritten).
struct MoveSink {
    MoveList& List;
    int Count = 0;

    void Push(int fromRow, int fromCol, int toRow, int toCol) {
        PushIf(true, fromRow, fromCol, toRow, toCol);
    }
    // Without a branch: a move not added goes to the unused entry 0.
    void PushIf(bool add, int fromRow, int fromCol, int toRow, int toCol) {
        const int next = Count < kMaxMoves ? Count + 1 : kMaxMoves;
        List.Entries[add ? next : 0] =
            Move{1, static_cast<int16_t>(fromRow), static_cast<int16_t>(fromCol),
                 static_cast<int16_t>(toRow), static_cast<int16_t>(toCol)};
        Count = add ? next : Count;
    }
};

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

// One piece's moves in the order of its shuffled offsets. Only the relative
// order of the piece's destinations matters, so a shuffle that cannot change
// it is skipped: its draws are stepped over, which keeps the random stream
// that of the grid generator.
inline void GeneratePiece(const FastRules& rules, const FastPly& ply, int side, int sq, int pass,
                          Bits empty, RandomGen& random, MoveSink& sink) {
    const int r = RowOf(sq);
    const int c = ColOf(sq);
    ShuffleList a;
    ShuffleList b;
    if (pass == 1 && rules.Kind != Style::Step) {
        const int rowSpan = 2 * rules.Rows + 1;
        const int colSpan = 2 * rules.Cols + 1;
        Bits targets = ScanTargets(rules, ply, side, sq, empty);
        if (!(targets & (targets - 1))) {
            SkipDraws(random, 2 * (rowSpan + colSpan));
            if (targets)
                sink.Push(r, c, RowOf(LowestSquare(targets)), ColOf(LowestSquare(targets)));
            return;
        }
        int rowsUsed = 0;
        bool crowdedRow = false;
        for (int row = 1; row <= rules.Rows; ++row) {
            const Bits inRow = targets & rules.RowMask[row];
            rowsUsed += inRow != 0;
            crowdedRow |= (inRow & (inRow - 1)) != 0;
        }
        // A destination's place in the list: its row offset's place in A, then
        // its column offset's place in B. Keys index a 256-bit set.
        std::array<uint8_t, kShuffleMax + 1> rowPlace{};
        std::array<uint8_t, kShuffleMax + 1> colPlace{};
        if (rowsUsed > 1) {
            Shuffle(random, a, rowSpan);
            for (int i = 1; i <= rowSpan; ++i) rowPlace[a[i]] = static_cast<uint8_t>(i);
        } else {
            SkipDraws(random, 2 * rowSpan);
        }
        if (crowdedRow) {
            Shuffle(random, b, colSpan);
            for (int j = 1; j <= colSpan; ++j) colPlace[b[j]] = static_cast<uint8_t>(j);
        } else {
            SkipDraws(random, 2 * colSpan);
        }
        std::array<Bits, 4> keys{};
        std::array<uint8_t, 256> squareOfKey;
        for (; targets; targets &= targets - 1) {
            const int t = LowestSquare(targets);
            const int key = rowPlace[RowOf(t) - r + rules.Rows + 1] * (kShuffleMax + 1) +
                            colPlace[ColOf(t) - c + rules.Cols + 1];
            keys[key >> 6] |= Bit(key & 63);
            squareOfKey[key] = static_cast<uint8_t>(t);
        }
        for (int w = 0; w < 4; ++w) {
            for (Bits word = keys[w]; word; word &= word - 1) {
                const int t = squareOfKey[w * 64 + LowestSquare(word)];
                sink.Push(r, c, RowOf(t), ColOf(t));
            }
        }
        return;
    }
    // Step mode: 8 directions, then a one-entry shuffle that orders nothing.
    const unsigned dirs = StepDirections(rules, ply, side, sq, pass, empty);
    if (!(dirs & (dirs - 1))) {
        SkipDraws(random, 2 * 8 + 2);
        if (dirs) {
            const int d = std::countr_zero(dirs);
            sink.Push(r, c, r + pass * DirTable[d].Row, c + pass * DirTable[d].Col);
        }
        return;
    }
    Shuffle(random, a, 8);
    SkipDraws(random, 2);
    for (int i = 1; i <= 8; ++i) {
        const int d = a[i];
        sink.PushIf((dirs >> d) & 1, r, c, r + pass * DirTable[d].Row, c + pass * DirTable[d].Col);
    }
}

// Random draws one examined piece costs the generator in pass 1 or 2.
inline int PieceDraws(const FastRules& rules, int pass) {
    return pass == 1 && rules.Kind != Style::Step ? 2 * (2 * rules.Rows + 1 + 2 * rules.Cols + 1)
                                                  : 2 * 8 + 2;
}

// The pieces the generator examines: the lone piece under rule set TWO, else
// every piece of the side in board order.
inline Bits ExaminedPieces(const FastRules& rules, const FastPly& ply, int side) {
    if (!IsLone(rules, side)) return ply.Men[side];
    const int sq = LoneSquare(rules, ply);
    return sq < 0 ? 0 : Bit(sq);
}

// All draws of one generation.
inline uint64_t GenerationDraws(const FastRules& rules, const FastPly& ply, int side) {
    const int examined = PopCount(ExaminedPieces(rules, ply, side));
    const bool twoPasses = IsLone(rules, side) && rules.Capture;
    return static_cast<uint64_t>(examined) *
           (PieceDraws(rules, 1) + (twoPasses ? PieceDraws(rules, 2) : 0));
}

// GenerateMoves on the fast board: the same list, in the same order.
inline void GenerateMovesFast(const FastRules& rules, const FastPly& ply, int side,
                              RandomGen& random, MoveList& list) {
    MoveSink sink{list};
    const Bits empty = EmptySquares(rules, ply);
    const Bits pieces = ExaminedPieces(rules, ply, side);
    if (IsLone(rules, side)) {
        if (pieces) {
            GeneratePiece(rules, ply, side, LowestSquare(pieces), 1, empty, random, sink);
            if (rules.Capture)
                GeneratePiece(rules, ply, side, LowestSquare(pieces), 2, empty, random, sink);
        }
    } else {
        for (Bits rest = pieces; rest; rest &= rest - 1) {
            GeneratePiece(rules, ply, side, LowestSquare(rest), 1, empty, random, sink);
        }
    }
    list.Count = static_cast<int16_t>(sink.Count);
}

// The same list made piece by piece as the search reaches it. The list's
// draws are made (stepped over) at once; each piece's shuffles are made from
// its own place in the random stream when its moves are first needed.
struct LazyMoves {
    uint64_t Start = 0;  // random state before the generation
    Bits Pending = 0;    // examined pieces not generated yet
    int Pass = 1;        // lone piece: next pass
    int Examined = 0;    // pieces generated so far
    int Filled = 0;      // entries generated so far
    Bits Empty = 0;

    // Returns the list's count, which is its count with every move generated.
    int Begin(const FastRules& rules, const FastPly& ply, int side, RandomGen& random,
              MoveList& list) {
        const int count = CountMovesFast(rules, ply, side);
        Start = random.State;
        Pending = ExaminedPieces(rules, ply, side);
        Pass = 1;
        Examined = 0;
        Filled = 0;
        Empty = EmptySquares(rules, ply);
        SkipDraws(random, GenerationDraws(rules, ply, side));
        list.Count = static_cast<int16_t>(count);
        return count;
    }

    // Generates pieces until entry `index` exists.
    void FillTo(const FastRules& rules, const FastPly& ply, int side, int index, MoveList& list) {
        MoveSink sink{list, Filled};
        while (sink.Count < index && Pending) {
            const int sq = LowestSquare(Pending);
            const int pass = Pass;
            RandomGen random{Start};
            if (IsLone(rules, side)) {
                SkipDraws(random, pass == 2 ? PieceDraws(rules, 1) : 0);
                if (pass == 2 || !rules.Capture) {
                    Pending = 0;
                } else {
                    Pass = 2;
                }
            } else {
                SkipDraws(random, static_cast<uint64_t>(Examined) * PieceDraws(rules, 1));
                Pending &= Pending - 1;
                ++Examined;
            }
            GeneratePiece(rules, ply, side, sq, pass, Empty, random, sink);
        }
        Filled = sink.Count;
    }
};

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
