/*
 * Runs leaf evaluation and move counting on a kernel type that WithKernel picks from the rules,
 * once per call.
 */
#include "computer/fast_leaf.h"

#include "computer/fast_kernel.h"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
// Flatten inlines the callees into each clone; a bit-counting helper left as an ordinary call
// would be built for the baseline target and gain nothing from POPCNT.
#define HJ_POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default"), flatten))
#else
#define HJ_POPCOUNT_CLONES
#endif

namespace hj::fast {

HJ_POPCOUNT_CLONES int LeafValue(const FastRules& rules, const FastPly& ply, int side,
                                 std::array<int16_t, 3>& moveCount) {
    return WithKernel(
        rules, [&](auto kernel) { return decltype(kernel)::Leaf(rules, ply, side, moveCount); });
}

HJ_POPCOUNT_CLONES int CountMovesFast(const FastRules& rules, const FastPly& ply, int side) {
    return WithKernel(rules, [&](auto kernel) {
        using K = decltype(kernel);
        const Bits empty = EmptySquares(rules, ply);
        return side == WHITE ? K::template Count<WHITE>(rules, ply, empty)
                             : K::template Count<BLACK>(rules, ply, empty);
    });
}

}  // namespace hj::fast
