#include "computer/fast/fast_leaf.h"

#include "computer/fast/fast_kernel.h"
#include "computer/fast/fast_moves.h"

// Not under ThreadSanitizer, whose checks in the clones' resolver would run
// before it is set up.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define HJ_POPCOUNT_CLONES __attribute__((target_clones("arch=x86-64-v3", "popcnt", "default"), flatten))
#else
#define HJ_POPCOUNT_CLONES
#endif

namespace hj::fast {

HJ_POPCOUNT_CLONES int LeafValue(const FastRules& rules, const FastPly& ply, int side,
                                 std::array<int16_t, 3>& moveCount) {
    return WithKernel(
        rules, [&](auto kernel) { return decltype(kernel)::Leaf(rules, ply, side, moveCount); });
}

namespace {

template <typename K, int Side>
GroupValues EvaluateGroupOf(const FastRules& rules, const FastPly& parent, int childSide, int from,
                            Bits targets, int hi, int floor, std::array<int16_t, 64>& value) {
    GroupValues group;
    group.Max = floor;
    for (Bits rest = targets; rest; rest &= rest - 1) {
        const int to = LowestSquare(rest);
        FastPly pos = parent;
        MakeMoveOf<K, Side>(rules, pos, from, to);
        const int v = -K::Leaf(rules, pos, childSide, group.Counts);
        group.Last = to;
        value[to] = static_cast<int16_t>(v);
        group.Evaluated |= Bit(to);
        if (v >= hi) {
            group.Cuts = true;
            return group;
        }
        if (v > group.Max) {
            group.Max = v;
            group.Best = Bit(to);
        } else if (v == group.Max) {
            group.Best |= Bit(to);
        }
    }
    return group;
}

template <typename K, int Side>
OrderedValues InOrderOf(const FastRules& rules, const FastPly& parent, int childSide,
                        const MoveList& moves, int n, int hi, int lo, int floor, Bits evaluated,
                        std::array<int16_t, 64>& value) {
    OrderedValues result;
    result.Lo = lo;
    result.Max = floor;
    result.Evaluated = evaluated;
    for (int q = 1; q <= n; ++q) {
        const Move& move = moves.Entries[q];
        const int from = Sq(move.FromRow, move.FromCol);
        const int to = Sq(move.ToRow, move.ToCol);
        bool fresh = false;
        if (!(result.Evaluated & Bit(to))) {
            FastPly pos = parent;
            MakeMoveOf<K, Side>(rules, pos, from, to);
            value[to] = static_cast<int16_t>(-K::Leaf(rules, pos, childSide, result.Counts));
            result.Evaluated |= Bit(to);
            fresh = true;
        }
        const int v = value[to];
        if (v >= hi) {
            result.Cut = q;
            result.CountsOfCut = fresh;
            return result;
        }
        result.Lo = std::max(result.Lo, v);
        if (v > result.Max) {
            result.Max = v;
            result.Best = Bit(to);
        } else if (v == result.Max) {
            result.Best |= Bit(to);
        }
    }
    return result;
}

}  // namespace

HJ_POPCOUNT_CLONES OrderedValues EvaluateInOrder(const FastRules& rules, const FastPly& parent,
                                                 int side, int childSide, const MoveList& moves,
                                                 int n, int hi, int lo, int floor, Bits evaluated,
                                                 std::array<int16_t, 64>& value) {
    return WithKernel(rules, [&](auto kernel) {
        using K = decltype(kernel);
        return side == WHITE ? InOrderOf<K, WHITE>(rules, parent, childSide, moves, n, hi, lo,
                                                   floor, evaluated, value)
                             : InOrderOf<K, BLACK>(rules, parent, childSide, moves, n, hi, lo,
                                                   floor, evaluated, value);
    });
}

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

}  // namespace hj::fast
