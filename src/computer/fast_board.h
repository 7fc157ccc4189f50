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

// Grid-index step of DirTable direction d (1..8).
constexpr int Delta(int d) {
    return DirTable[d].Row * kGridCols + DirTable[d].Col;
}
constexpr Bits Shift(Bits bits, int delta) {
    return delta > 0 ? bits << delta : bits >> -delta;
}

// The squares of the largest board, rows 1..6 and columns 1..8.
constexpr bool OnLargestBoard(int row, int col) {
    return row >= 1 && row <= kMaxRows && col >= 1 && col <= kMaxCols;
}

// Ray[sq][d]: the squares of the largest board from sq in direction d, sq
// itself excluded. A smaller board's outer squares are never empty, so they
// stop a slide like any piece.
struct RayTable {
    std::array<std::array<Bits, 9>, kGridRows * kGridCols> Ray{};
};
constexpr RayTable MakeRays() {
    RayTable table;
    for (int r = 0; r < kGridRows; ++r) {
        for (int c = 0; c < kGridCols; ++c) {
            for (int d = 1; d <= 8; ++d) {
                Bits bits = 0;
                int rr = r + DirTable[d].Row;
                int cc = c + DirTable[d].Col;
                while (OnLargestBoard(rr, cc)) {
                    bits |= Bit(Sq(rr, cc));
                    rr += DirTable[d].Row;
                    cc += DirTable[d].Col;
                }
                table.Ray[Sq(r, c)][d] = bits;
            }
        }
    }
    return table;
}
inline constexpr RayTable kRays = MakeRays();

// The squares a slider at sq reaches in direction d over empty squares.
inline Bits Slide(int sq, int d, Bits empty) {
    const Bits ray = kRays.Ray[sq][d];
    const Bits blockers = ray & ~empty;
    if (!blockers) return ray;
    const int first = Delta(d) > 0 ? LowestSquare(blockers) : HighestSquare(blockers);
    return ray & ~kRays.Ray[first][d] & ~Bit(first);
}

// The squares reached by sliding every piece of `from` in direction `delta`
// (occluded fill over empty squares, up to 7 steps).
inline Bits SlideAll(Bits from, int delta, Bits empty) {
    Bits gen = from;
    Bits pro = empty;
    gen |= pro & Shift(gen, delta);
    pro &= Shift(pro, delta);
    gen |= pro & Shift(gen, 2 * delta);
    pro &= Shift(pro, 2 * delta);
    gen |= pro & Shift(gen, 4 * delta);
    return Shift(gen, delta) & empty;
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
    // Directions (bit d for DirTable index d) of the pieces that move towards
    // their goal, and of the lone piece's slides or steps and jumps.
    std::array<unsigned, 3> MoveDirs{};
    unsigned LoneDirs = 0;
    unsigned JumpDirs = 0;
    std::array<int, 3> Forward{};  // grid-index step of one row towards the goal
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
};

}  // namespace hj::fast
