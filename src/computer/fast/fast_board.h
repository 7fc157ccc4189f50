#pragma once
// The fast search's board: square sets of 63 bits laid out like the 7 x 9
// grids (bit r * 9 + c), so that a step off the board in any direction lands
// on row 0, column 0 or beyond row 6, none of which is ever a square.
#include <array>
#include <bit>
#include <cstdint>

#include "rules/board.h"
#include "rules/moves.h"

namespace hj::fast {

using Bits = uint64_t;

constexpr int Sq(int row, int col) {
    return row * kGridCols + col;
}
constexpr int RowOf(int sq) {
    return sq / kGridCols;
}
constexpr int ColOf(int sq) {
    return sq % kGridCols;
}
constexpr Bits Bit(int sq) {
    return Bits{1} << sq;
}
inline int PopCount(Bits bits) {
    return std::popcount(bits);
}
inline int LowestSquare(Bits bits) {
    return std::countr_zero(bits);
}
inline int HighestSquare(Bits bits) {
    return 63 - std::countl_zero(bits);
}

// Grid-index steps: N = row - 1, E = column + 1.
constexpr int N = -kGridCols, S = kGridCols, E = 1, W = -1;

template <int D>
inline Bits ShiftBy(Bits bits) {
    if constexpr (D > 0) {
        return bits << D;
    } else {
        return bits >> -D;
    }
}

// The empty squares reached by sliding every piece of `from` (none of them
// empty) in direction D (occluded fill, up to 7 steps). In one direction the
// pieces' paths never meet, so the count of the result is the count of their
// moves.
template <int D>
inline Bits SlideBy(Bits from, Bits empty) {
    if constexpr (D == E) {
        // Eastwards is upwards in bits: each piece's east neighbour, added to
        // the empty squares, carries through the run of empty squares it
        // starts up to the first square that is not empty; the bits that
        // change are that run and its stopper.
        return ((empty + (from << 1)) ^ empty) & empty;
    }
    Bits gen = from;
    Bits pro = empty;
    gen |= pro & ShiftBy<D>(gen);
    pro &= ShiftBy<D>(pro);
    gen |= pro & ShiftBy<2 * D>(gen);
    pro &= ShiftBy<2 * D>(pro);
    gen |= pro & ShiftBy<4 * D>(gen);
    return ShiftBy<D>(gen) & empty;
}

// The empty squares two steps in direction D over a square of `over`.
template <int D>
inline Bits HopBy(Bits pieces, Bits over, Bits empty) {
    return ShiftBy<D>(ShiftBy<D>(pieces) & over) & empty;
}

// Ray[sq][d]: the squares of the largest board (rows 1..6, columns 1..8) on
// the line from sq in DirTable direction d, sq itself excluded. A smaller
// board's outer squares are never empty, so they stop a slide like a piece.
struct RayTable {
    std::array<std::array<Bits, 9>, kGridRows * kGridCols> Ray{};
};
constexpr RayTable MakeRays() {
    RayTable table;
    for (int r = 0; r < kGridRows; ++r) {
        for (int c = 0; c < kGridCols; ++c) {
            for (int d = 1; d <= 8; ++d) {
                int rr = r + DirTable[d].Row;
                int cc = c + DirTable[d].Col;
                while (rr >= 1 && rr <= kMaxRows && cc >= 1 && cc <= kMaxCols) {
                    table.Ray[Sq(r, c)][d] |= Bit(Sq(rr, cc));
                    rr += DirTable[d].Row;
                    cc += DirTable[d].Col;
                }
            }
        }
    }
    return table;
}
inline constexpr RayTable kRays = MakeRays();

// The squares one slider at sq reaches in direction d over empty squares:
// those of its ray before the first square that is not empty. A sentinel bit
// (bit 63 ahead, bit 0 behind; neither is a square) stands for the ray's end.
template <int D, int Dir>
inline Bits RaySlide(int sq, Bits empty) {
    const Bits ray = kRays.Ray[sq][Dir];
    if constexpr (D > 0) {
        const Bits first = std::countr_zero((ray & ~empty) | Bit(63));
        return ray & (Bit(first) - 1);
    } else {
        const int first = 63 - std::countl_zero((ray & ~empty) | Bit(0));
        return ray & ~((Bit(first) << 1) - 1);
    }
}

// One ply position: the pieces of each side and the header cells (0,1)..(0,4).
struct FastPly {
    std::array<Bits, 3> Men{};  // indexed by side
    int16_t LoneRow = 0;
    int16_t LoneCol = 0;
    std::array<int16_t, 3> Count{};  // header piece counts, indexed by side
};

enum class Style : uint8_t { Step, Rook, Queen };

// The rule state in the form the fast search reads, with the masks it needs.
struct FastRules {
    int Rows = 0;
    int Cols = 0;
    bool RuleTwo = false;
    bool Capture = false;  // rule set TWO and the capture option
    Style Kind = Style::Step;
    int16_t PieceKind = 1;
    int MinMany = 0;
    int StartMany = 0;
    Bits Board = 0;
    std::array<Bits, kGridRows> RowMask{};
    std::array<Bits, kGridCols> ColMask{};
    std::array<Bits, 3> GoalMask{};  // the goal row of each side
    // Bit slices of the distance from each side's start row: sum of the slices'
    // counts times 1, 2, 4 is the sum of the distances.
    std::array<std::array<Bits, 3>, 3> StartDistance{};
    // RowsBelow[k]: rows 1..k - 1 (k = 0..8).
    std::array<Bits, kGridRows + 2> RowsBelow{};
    // RowsAbove[k]: rows k + 1..Rows.
    std::array<Bits, kGridRows> RowsAbove{};
    // Rule set TWO, for every square of the lone piece: its neighbours on the
    // board, and those of them whose square beyond is off the board.
    std::array<Bits, kGridRows * kGridCols> Neighbours{};
    std::array<Bits, kGridRows * kGridCols> BeyondOff{};
    // Bit slices of |r - lr| and |c - lc| for every lone row and column.
    std::array<std::array<Bits, 3>, kGridRows> RowDistance{};
    std::array<std::array<Bits, 4>, kGridCols> ColDistance{};
    // Rule set TWO: the most moves one piece of the many side has from each
    // square, the board otherwise empty.
    std::array<uint8_t, kGridRows * kGridCols> ManyMostMoves{};
};

}  // namespace hj::fast
