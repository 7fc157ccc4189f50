#pragma once
// The board model: sides, the fixed 7 x 9 grids of 16-bit cells, cell codes,
// moves and move lists, and the small tests every rule uses.
#include <array>
#include <cstdint>

namespace hj {

constexpr int WHITE = 1;
constexpr int BLACK = 2;
constexpr int Opponent(int side) {
    return 3 - side;
}

// Every grid has 7 rows (0..6) by 9 columns (0..8); row 0 of a position is its
// header and column 0 is never a square.
constexpr int kGridRows = 7;
constexpr int kGridCols = 9;
constexpr int kMinRows = 4, kMaxRows = 6;
constexpr int kMinCols = 4, kMaxCols = 8;

using Cell = int16_t;
using Grid = std::array<std::array<Cell, kGridCols>, kGridRows>;
// The game position: a grid whose row 0 holds the header below.
using Position = Grid;

// Header cells of row 0 (recomputed by LoadPosition, kept by MakeMove).
constexpr int kHeaderLoneRow = 1;  // rule set TWO: row of the lone piece
constexpr int kHeaderLoneCol = 2;  // rule set TWO: column of the lone piece
constexpr int HeaderCountCol(int side) {
    return side + 2;
}  // pieces of a side

// Cell codes: 0 empty, -1..-3 WHITE plain/rook/queen, +1..+3 BLACK, +-100 an
// empty marked square, +-101..+-103 a piece on a marked square.
constexpr Cell kMarkedCode = 100;
constexpr int16_t kWon = 32767;
constexpr int16_t kLost = -32767;

// Plies 0..11 of the ply stack; move lists exist for plies 0..10.
constexpr int kPlyCount = 12;
constexpr int kListCount = 11;
constexpr int kMaxMoves = 300;

// One move: Kind is 1 when the record holds a move, 0 when it is empty.
struct Move {
    int16_t Kind = 0;
    int16_t FromRow = 0;
    int16_t FromCol = 0;
    int16_t ToRow = 0;
    int16_t ToCol = 0;
    friend bool operator==(const Move&, const Move&) = default;
};

// A list of at most 300 moves in entries 1..Count (entry 0 is unused). When
// more moves are added the count stays 300 and the last entry is overwritten.
struct MoveList {
    int16_t Count = 0;
    std::array<Move, kMaxMoves + 1> Entries{};
};
void AddMove(MoveList& list, int fromRow, int fromCol, int toRow, int toCol);

// The game-wide rule state, set by the options dialog and NewGame; the goal
// rows, PlainPieces and PieceKind follow from the rest (DeriveGameRules).
struct RuleState {
    int16_t Rows = 6;
    int16_t Cols = 8;
    std::array<int16_t, 3> GoalRow{0, 6, 1};  // indexed by side
    bool RuleTwo = false;
    bool RookOption = false;
    bool QueenOption = false;
    bool CaptureOption = false;
    bool PlainPieces = true;
    int16_t PieceKind = 1;  // 1 plain, 2 rook, 3 queen
    int16_t LoneSide = WHITE;
    int16_t ManySide = BLACK;
    int16_t MinManyPieces = 2;
    int16_t StartManyCount = 0;
    Grid BaseBoard{};
};

// Sets Rows and Cols and the goal rows that go with them.
void SetBoardSize(RuleState& rules, int rows, int cols);
// The values that follow from the board size and the options: the goal rows,
// PlainPieces and PieceKind. Every game, new or resumed, passes through it
// before its first move, so nothing of an earlier game's options is left.
void DeriveGameRules(RuleState& rules);

inline bool OnBoard(const RuleState& rules, int row, int col) {
    return row >= 1 && row <= rules.Rows && col >= 1 && col <= rules.Cols;
}
constexpr int Abs(int v) {
    return v < 0 ? -v : v;
}
// -1, 0 or 1: one step from a towards b along a row, column or diagonal is Sign(b - a).
constexpr int Sign(int v) {
    return (v > 0) - (v < 0);
}
// A piece of the side that can move or be captured (not on a marked square).
constexpr bool IsPieceOf(int side, int code) {
    return Abs(code) < kMarkedCode && ((side == WHITE && code < 0) || (side == BLACK && code > 0));
}
// A cell a piece may move onto.
constexpr bool IsEmptyCode(int code) {
    return code == 0 || Abs(code) == kMarkedCode;
}
constexpr bool IsMarkedCode(int code) {
    return Abs(code) >= kMarkedCode && Abs(code) < 1000;
}
inline Cell PieceCode(const RuleState& rules, int sign, int kind, int row, int col) {
    return static_cast<Cell>((rules.BaseBoard[row][col] + kind) * sign);
}
constexpr int SideSign(int side) {
    return side == WHITE ? -1 : 1;
}
// The square jumped over between a and b.
constexpr int Midpoint(int a, int b) {
    return (a + b) / 2;
}
inline int StartRow(const RuleState& rules, int side) {
    return rules.Rows - rules.GoalRow[side] + 1;
}

}  // namespace hj
