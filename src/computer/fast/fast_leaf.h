#pragma once
// The counting work of the fast search: a leaf's move counts and evaluation,
// and one side's move count. Built three times on x86-64 (x86-64-v3, POPCNT,
// plain) and picked by the processor at load time, as are the node above the
// leaves (SearchLeafParentOf, fast_leaf.cpp) and the interior nodes' lazy
// generation (BeginLazyMoves, FillLazyMoves, fast_moves.h).
#include <array>
#include <cstdint>

#include "computer/fast/fast_board.h"

namespace hj::fast {

// Sets moveCount of both sides and returns Evaluate seen from `side`.
int LeafValue(const FastRules& rules, const FastPly& ply, int side,
              std::array<int16_t, 3>& moveCount);
// The values, seen from the mover, of one piece's moves from `from` to each of
// `targets`, made in square order until one reaches `hi`.
struct GroupValues {
    bool Cuts = false;  // the last one evaluated reached hi
    int Max = 0;        // the best value below hi, at least `floor`
    Bits Best = 0;      // the targets of that value
    Bits Evaluated = 0;
    int Last = -1;                    // the target evaluated last ...
    std::array<int16_t, 3> Counts{};  // ... and its leaf's move counts
};
GroupValues EvaluateGroup(const FastRules& rules, const FastPly& parent, int side, int childSide,
                          int from, Bits targets, int hi, int floor,
                          std::array<int16_t, 64>& value);
// One piece's destination squares in its list order.
struct TargetOrder {
    std::array<uint8_t, 64> Squares;
    int Count = 0;
};
// The values of one piece's moves in their list order (from `from` to each of
// `order`, InOrderOf of fast_leaf_parent.h): those not yet in `evaluated` are
// evaluated, up to the first that reaches `hi`. Lo and Max/Best cover the
// moves before it.
struct OrderedValues {
    int Cut = 0;  // the list place of the move reaching hi, 0 when none does
    int Lo = 0;   // `lo` raised to the values before the cut
    int Max = 0;
    Bits Best = 0;
    Bits Evaluated = 0;
    bool CountsOfCut = false;         // the cutting leaf was evaluated here ...
    std::array<int16_t, 3> Counts{};  // ... and these are its move counts
};
// The count GenerateMoves would give `side` (capped at 300).
int CountMovesFast(const FastRules& rules, const FastPly& ply, int side);

}  // namespace hj::fast
