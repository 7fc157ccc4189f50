/*
 * Turns the run-time rule set and side into compile-time ones for the counting and leaf work of
 * the search. WithKernel passes the lambda an object whose type is the kernel for these rules, and
 * the branch on `side` picks the template instance. The wrappers keep no state: results go into
 * the caller's arrays, list, LazyMoves or LeafParentSearch. Flattening pulls the kernel code into
 * each processor clone, so its bit counts are built with that clone's instructions.
 */
#include "computer/fast/fast_leaf.h"

#include "computer/fast/fast_kernel.h"
#include "computer/fast/fast_leaf_parent.h"
#include "computer/fast/fast_moves.h"

// Not under ThreadSanitizer, whose checks in the clones' resolver would run
// before it is set up.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define HJ_POPCOUNT_CLONES \
    __attribute__((target_clones("arch=x86-64-v3", "popcnt", "default"), flatten))
#else
#define HJ_POPCOUNT_CLONES
#endif

namespace hj::fast {

HJ_POPCOUNT_CLONES int LeafValue(const FastRules& rules, const FastPly& ply, int side,
                                 std::array<int16_t, 3>& moveCount) {
    return WithKernel(
        rules, [&](auto kernel) { return decltype(kernel)::Leaf(rules, ply, side, moveCount); });
}

// Passes no bounds, so no target is skipped before the first value reaching `hi`. With floor 10,
// hi 50 and values 20, 20, 60 in square order, Max is 20, Best holds the first two targets, and
// Cuts is set with Last on the third. Only the entries of `value` whose squares are in Evaluated
// are written.
HJ_POPCOUNT_CLONES GroupValues EvaluateGroup(const FastRules& rules, const FastPly& parent,
                                             int side, int childSide, int from, Bits targets,
                                             int hi, int floor, std::array<int16_t, 64>& value) {
    return WithKernel(rules, [&](auto kernel) {
        using K = decltype(kernel);
        return side == WHITE ? EvaluateGroupOf<K, WHITE>(rules, parent, childSide, from, targets,
                                                         hi, floor, value)
                             : EvaluateGroupOf<K, BLACK>(rules, parent, childSide, from, targets,
                                                         hi, floor, value);
    });
}

HJ_POPCOUNT_CLONES int CountMovesFast(const FastRules& rules, const FastPly& ply, int side) {
    return WithKernel(rules, [&](auto kernel) {
        using K = decltype(kernel);
        const Bits empty = EmptySquares(rules, ply);
        return side == WHITE ? K::template Count<WHITE>(rules, ply, empty)
                             : K::template Count<BLACK>(rules, ply, empty);
    });
}

// SearchLeafParentOf reads Empty, Pending and Start from `moves`, so these must belong to the same
// position and side as the node searched.
HJ_POPCOUNT_CLONES int BeginLazyMoves(const FastRules& rules, const FastPly& ply, int side,
                                      RandomGen& random, MoveList& list, LazyMoves& moves) {
    return WithKernel(rules, [&](auto kernel) {
        using K = decltype(kernel);
        return side == WHITE ? moves.BeginOf<K, WHITE>(rules, ply, random, list)
                             : moves.BeginOf<K, BLACK>(rules, ply, random, list);
    });
}

HJ_POPCOUNT_CLONES void FillLazyMoves(const FastRules& rules, const FastPly& ply, int side,
                                      int index, MoveList& list, LazyMoves& moves) {
    WithKernel(rules, [&](auto kernel) {
        using K = decltype(kernel);
        if (side == WHITE) {
            moves.FillToOf<K, WHITE>(rules, ply, index, list);
        } else {
            moves.FillToOf<K, BLACK>(rules, ply, index, list);
        }
    });
}

// One clone set for each kernel and side: each variant's node above the
// leaves is a function of its own, with its own registers and stack frame.
template <typename K, int Side>
HJ_POPCOUNT_CLONES LeafParentOutcome SearchLeafParentOf(LeafParentSearch& search,
                                                        const FastRules& rules,
                                                        const FastPly& parent, int leafSide,
                                                        int leafPly, const LazyMoves& moves, int lo,
                                                        int hi, int bestAtEntry) {
    // Places count in list order across pieces: after a piece with 3 targets, a cut at the second
    // move of the next gives TryIndex 5 and Leaves 5, however many leaves were really evaluated.
    return search.Search<K, Side>(rules, parent, leafSide, leafPly, moves, lo, hi, bestAtEntry);
}

// The pointer is tied to the kernel and side chosen here, so it must be fetched again when either
// changes.
LeafParentFunction LeafParentFunctionOf(const FastRules& rules, int side) {
    return WithKernel(rules, [&](auto kernel) -> LeafParentFunction {
        using K = decltype(kernel);
        return side == WHITE ? &SearchLeafParentOf<K, WHITE> : &SearchLeafParentOf<K, BLACK>;
    });
}

}  // namespace hj::fast
