#pragma once
// Ordered move generation and move making on the fast board. The generator
// stores exactly the list of the rules' GenerateMoves, in the same order and
// with the same random draws.
#include <array>
#include <bit>

#include "computer/fast/fast_board.h"
#include "computer/fast/fast_kernel.h"
#include "computer/fast/fast_leaf.h"
#include "rules/random.h"

namespace hj::fast {

// Where generated moves go: entries Count + 1, ... of a list, with the list's
// cap (the count stays 300 and the last entry is overwritten).
struct MoveSink {
    MoveList& List;
    int Count = 0;

    void Push(int fromRow, int fromCol, int toRow, int toCol) {
        Count = Count < kMaxMoves ? Count + 1 : kMaxMoves;
        List.Entries[Count] = Move{1, static_cast<int16_t>(fromRow), static_cast<int16_t>(fromCol),
                                   static_cast<int16_t>(toRow), static_cast<int16_t>(toCol)};
    }
};

// The move from square `from` to square `to`.
inline Move MoveOf(int from, int to) {
    return Move{1, static_cast<int16_t>(RowOf(from)), static_cast<int16_t>(ColOf(from)),
                static_cast<int16_t>(RowOf(to)), static_cast<int16_t>(ColOf(to))};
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
    const int examined = std::popcount(ExaminedPieces(rules, ply, side));
    const bool twoPasses = IsLone(rules, side) && rules.Capture;
    return static_cast<uint64_t>(examined) *
           (PieceDraws(rules, 1) + (twoPasses ? PieceDraws(rules, 2) : 0));
}

// The destinations of one piece's moves in pass 1 or 2, in no order.
template <typename K, int Side>
inline Bits GroupTargets(const FastRules& rules, const FastPly& ply, int sq, int pass, Bits empty) {
    const Bits p = Bit(sq);
    const Bits many = ply.Men[BLACK];
    if (K::kKind != Style::Step && pass == 1) {
        return K::template ScanTargets<Side>(rules, p, many, empty);
    }
    Bits targets = 0;
    for (unsigned dirs = K::template StepDirections<Side>(rules, p, pass, many, empty); dirs;
         dirs &= dirs - 1) {
        targets |= Bit(sq + pass * kStep[std::countr_zero(dirs)]);
    }
    return targets;
}

// A square's row and column by table (a square is below 63).
struct SquareRowsCols {
    std::array<uint8_t, 64> Row{};
    std::array<uint8_t, 64> Col{};
};
constexpr SquareRowsCols MakeSquareRowsCols() {
    SquareRowsCols table;
    for (int sq = 0; sq < 64; ++sq) {
        table.Row[sq] = static_cast<uint8_t>(RowOf(sq));
        table.Col[sq] = static_cast<uint8_t>(ColOf(sq));
    }
    return table;
}
inline constexpr SquareRowsCols kSquareRowCol = MakeSquareRowsCols();

// One piece's destinations `targets` (all of its moves in pass 1 or 2, or
// some of them), in the order of its shuffled offsets. Only their relative
// order matters, so a shuffle that cannot change it is skipped: its draws
// are stepped over, which keeps the random stream that of the grid
// generator.
template <typename K>
inline void OrderTargets(const FastRules& rules, int sq, int pass, Bits targets, RandomGen& random,
                         TargetOrder& order) {
    order.Count = 0;
    const bool scan = K::kKind != Style::Step && pass == 1;
    const int rowSpan = 2 * rules.Rows + 1;
    const int colSpan = 2 * rules.Cols + 1;
    if (!(targets & (targets - 1))) {
        SkipDraws(random, scan ? 2 * (rowSpan + colSpan) : 2 * 8 + 2);
        if (targets) order.Squares[order.Count++] = static_cast<uint8_t>(LowestSquare(targets));
        return;
    }
    if (scan) {
        // The rows holding a destination: each row's columns 1..8 gathered
        // into its column 1. A row holds two when there are more
        // destinations than rows.
        Bits rowsHeld = targets | targets >> 1;
        rowsHeld |= rowsHeld >> 2;
        rowsHeld |= rowsHeld >> 4;
        const int rowsUsed = PopCount(rowsHeld & rules.ColMask[1]);
        const bool crowdedRow = PopCount(targets) > rowsUsed;
        // A destination's place in the list: its row offset's place in A, then
        // its column offset's place in B. Keys index a 256-bit set.
        ShuffleList rowPlace{};
        ShuffleList colPlace{};
        if (rowsUsed > 1 && crowdedRow) {
            ShufflePlacesTwo(random, rowPlace, rowSpan, colPlace, colSpan);
        } else if (rowsUsed > 1) {
            ShufflePlaces(random, rowPlace, rowSpan);
            SkipDraws(random, 2 * colSpan);
        } else {
            SkipDraws(random, 2 * rowSpan);
            if (crowdedRow) {
                ShufflePlaces(random, colPlace, colSpan);
            } else {
                SkipDraws(random, 2 * colSpan);
            }
        }
        // The places by the destination's row and column (offset + Rows + 1
        // is 2..2 x Rows for a row of the board).
        const int8_t* const placeOfRow = rowPlace.data() + rules.Rows + 1 - RowOf(sq);
        const int8_t* const placeOfCol = colPlace.data() + rules.Cols + 1 - ColOf(sq);
        std::array<Bits, 4> keys{};
        std::array<uint8_t, 64> keyOf;
        std::array<uint8_t, 64> squareOf;
        int count = 0;
        for (; targets; targets &= targets - 1) {
            const int t = LowestSquare(targets);
            const int key = placeOfRow[kSquareRowCol.Row[t]] * (kShuffleMax + 1) +
                            placeOfCol[kSquareRowCol.Col[t]];
            keys[key >> 6] |= Bit(key & 63);
            keyOf[count] = static_cast<uint8_t>(key);
            squareOf[count++] = static_cast<uint8_t>(t);
        }
        // Each destination goes to its key's rank among the keys: no loop
        // over the key set, whose exits the processor cannot foresee.
        const std::array<int, 4> keysBefore{
            0, PopCount(keys[0]), PopCount(keys[0]) + PopCount(keys[1]),
            PopCount(keys[0]) + PopCount(keys[1]) + PopCount(keys[2])};
        for (int i = 0; i < count; ++i) {
            const int key = keyOf[i];
            const int rank = keysBefore[key >> 6] + PopCount(keys[key >> 6] & (Bit(key & 63) - 1));
            order.Squares[rank] = squareOf[i];
        }
        order.Count = count;
        return;
    }
    // Step mode: 8 directions, then a one-entry shuffle that orders nothing.
    ShuffleList a;
    Shuffle(random, a, 8);
    SkipDraws(random, 2);
    // Without a branch: a direction not taken is overwritten by the next. A
    // step off the grid is never a destination.
    for (int i = 1; i <= 8; ++i) {
        const int t = sq + pass * kStep[a[i]];
        order.Squares[order.Count] = static_cast<uint8_t>(t);
        order.Count += static_cast<unsigned>(t) < 64 && ((targets >> (t & 63)) & 1);
    }
}

// One piece's moves in the order of OrderTargets.
template <typename K, int Side>
inline void GeneratePiece(const FastRules& rules, const FastPly& ply, int sq, int pass, Bits empty,
                          RandomGen& random, MoveSink& sink) {
    TargetOrder order;
    OrderTargets<K>(rules, sq, pass, GroupTargets<K, Side>(rules, ply, sq, pass, empty), random,
                    order);
    const int r = RowOf(sq);
    const int c = ColOf(sq);
    for (int i = 0; i < order.Count; ++i) {
        const int t = order.Squares[i];
        sink.Push(r, c, kSquareRowCol.Row[t], kSquareRowCol.Col[t]);
    }
}

inline void GeneratePieceOf(const FastRules& rules, const FastPly& ply, int side, int sq, int pass,
                            Bits empty, RandomGen& random, MoveSink& sink) {
    WithKernel(rules, [&](auto kernel) {
        using K = decltype(kernel);
        if (side == WHITE) {
            GeneratePiece<K, WHITE>(rules, ply, sq, pass, empty, random, sink);
        } else {
            GeneratePiece<K, BLACK>(rules, ply, sq, pass, empty, random, sink);
        }
    });
}

// GenerateMoves on the fast board: the same list, in the same order.
inline void GenerateMovesFast(const FastRules& rules, const FastPly& ply, int side,
                              RandomGen& random, MoveList& list) {
    MoveSink sink{list};
    const Bits empty = EmptySquares(rules, ply);
    const Bits pieces = ExaminedPieces(rules, ply, side);
    for (Bits rest = pieces; rest; rest &= rest - 1) {
        GeneratePieceOf(rules, ply, side, LowestSquare(rest), 1, empty, random, sink);
    }
    if (pieces && IsLone(rules, side) && rules.Capture) {
        GeneratePieceOf(rules, ply, side, LowestSquare(pieces), 2, empty, random, sink);
    }
    list.Count = static_cast<int16_t>(sink.Count);
}

struct LazyMoves;
// LazyMoves' Begin and FillTo for the rule state's kernel and `side`, built
// with the leaf functions' processor clones (fast_leaf.cpp), so that the
// interior nodes' counts, shuffles and popcounts are the clones' code too.
int BeginLazyMoves(const FastRules& rules, const FastPly& ply, int side, RandomGen& random,
                   MoveList& list, LazyMoves& moves);
void FillLazyMoves(const FastRules& rules, const FastPly& ply, int side, int index, MoveList& list,
                   LazyMoves& moves);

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

    // Sets the list's count, which is its count with every move generated.
    int Begin(const FastRules& rules, const FastPly& ply, int side, RandomGen& random,
              MoveList& list) {
        return BeginLazyMoves(rules, ply, side, random, list, *this);
    }
    // Generates pieces until entry `index` exists.
    void FillTo(const FastRules& rules, const FastPly& ply, int side, int index, MoveList& list) {
        FillLazyMoves(rules, ply, side, index, list, *this);
    }

    // Begin and FillTo of kernel K for `Side`.
    template <typename K, int Side>
    int BeginOf(const FastRules& rules, const FastPly& ply, RandomGen& random, MoveList& list) {
        Empty = EmptySquares(rules, ply);
        const int count = K::template Count<Side>(rules, ply, Empty);
        Start = random.State;
        Pending = ExaminedPieces(rules, ply, Side);
        Pass = 1;
        Examined = 0;
        Filled = 0;
        SkipDraws(random, GenerationDraws(rules, ply, Side));
        list.Count = static_cast<int16_t>(count);
        return count;
    }
    template <typename K, int Side>
    void FillToOf(const FastRules& rules, const FastPly& ply, int index, MoveList& list) {
        constexpr bool lone = K::kRuleTwo && Side == WHITE;
        MoveSink sink{list, Filled};
        while (sink.Count < index && Pending) {
            const int sq = LowestSquare(Pending);
            const int pass = Pass;
            RandomGen random{Start};
            if constexpr (lone) {
                SkipDraws(random, pass == 2 ? PieceDraws(rules, 1) : 0);
                if (pass == 2 || !K::kCapture) {
                    Pending = 0;
                } else {
                    Pass = 2;
                }
            } else {
                SkipDraws(random, static_cast<uint64_t>(Examined) * PieceDraws(rules, 1));
                Pending &= Pending - 1;
                ++Examined;
            }
            GeneratePiece<K, Side>(rules, ply, sq, pass, Empty, random, sink);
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

// MakeMove of a kernel's rule set for a move of `Side` from square `from` to
// square `to`. Rule set ONE: true when a send-back may have moved another
// piece.
template <typename K, int Side>
inline bool MakeMoveOf(const FastRules& rules, FastPly& ply, int from, int to) {
    constexpr int opp = Opponent(Side);
    ply.Men[Side] ^= Bit(from) | Bit(to);
    if constexpr (K::kRuleTwo) {
        // The header names the moved piece's square: a square test, exact for
        // a header column inside the grid, in place of its row and column.
        if (static_cast<unsigned>(ply.LoneCol) < kGridCols &&
            Sq(ply.LoneRow, ply.LoneCol) == from) {
            ply.LoneRow = static_cast<int16_t>(RowOf(to));
            ply.LoneCol = static_cast<int16_t>(ColOf(to));
        }
        // Only the lone piece jumps, and only with captures: every other
        // two-square move is a slide over an empty square.
        if constexpr (K::kCapture && Side == WHITE) {
            if (Abs(RowOf(from) - RowOf(to)) == 2 || Abs(ColOf(from) - ColOf(to)) == 2) {
                const Bits mid = Bit((from + to) / 2);
                if (ply.Men[opp] & mid) {
                    ply.Men[opp] &= ~mid;
                    if (ply.Count[opp] > 0) --ply.Count[opp];
                }
            }
        }
    } else {
        // Square tests in place of rows and columns: the goal rows' masks, and
        // no piece ever beside the board's edge columns, which bounds the
        // neighbours' columns. The row and column only for a send-back.
        const Bits t = Bit(to);
        const Bits theirs = ply.Men[opp];
        bool sentBack = false;
        if (!(t & rules.GoalMask[Side]) && (theirs & (t >> 1)) && (theirs & (t << 1))) {
            SendBackFast(rules, ply, Side, RowOf(to), ColOf(to));
            sentBack = true;
        }
        if (!(t & rules.GoalMask[opp])) {
            if ((theirs & (t >> 1)) && (ply.Men[Side] & (t >> 2))) {
                SendBackFast(rules, ply, opp, RowOf(to), ColOf(to) - 1);
                sentBack = true;
            } else if ((theirs & (t << 1)) && (ply.Men[Side] & (t << 2))) {
                SendBackFast(rules, ply, opp, RowOf(to), ColOf(to) + 1);
                sentBack = true;
            }
        }
        return sentBack;
    }
    return false;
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
