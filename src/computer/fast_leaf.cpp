// The leaf kernel: one copy per piece style and rule set, with every step
// and shift a constant, built with and without the POPCNT instruction.
#include "computer/fast_leaf.h"

#include <algorithm>

#include "computer/fast_eval.h"
#include "computer/fast_moves.h"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define HJ_POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default"), flatten))
#else
#define HJ_POPCOUNT_CLONES
#endif

namespace hj::fast {

namespace {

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

template <int D>
inline Bits SlideBy(Bits from, Bits empty) {
    Bits gen = from;
    Bits pro = empty;
    gen |= pro & ShiftBy<D>(gen);
    pro &= ShiftBy<D>(pro);
    gen |= pro & ShiftBy<2 * D>(gen);
    pro &= ShiftBy<2 * D>(pro);
    gen |= pro & ShiftBy<4 * D>(gen);
    return ShiftBy<D>(gen) & empty;
}

// Two-square targets in direction D over a square of `over`.
template <int D>
inline Bits HopBy(Bits piece, Bits over, Bits empty) {
    return ShiftBy<D>(ShiftBy<D>(piece) & over) & empty;
}

template <Style K, bool RuleTwo, int Side>
inline int CountGoalward(const FastRules& rules, const FastPly& ply, Bits empty) {
    constexpr int F = Side == WHITE ? S : N;
    const Bits m = ply.Men[Side] & ~rules.GoalMask[Side];
    if constexpr (K == Style::Step) {
        if constexpr (RuleTwo) {
            return PopCount(ShiftBy<F + E>(m) & empty) + PopCount(ShiftBy<F + W>(m) & empty);
        } else {
            return PopCount(ShiftBy<F>(m) & empty) + PopCount(ShiftBy<F + E>(m) & empty) +
                   PopCount(ShiftBy<F + W>(m) & empty) + PopCount(ShiftBy<E>(m) & empty) +
                   PopCount(ShiftBy<W>(m) & empty);
        }
    } else if constexpr (K == Style::Rook) {
        return PopCount(SlideBy<F>(m, empty)) + PopCount(SlideBy<E>(m, empty)) +
               PopCount(SlideBy<W>(m, empty));
    } else {
        return PopCount(SlideBy<F>(m, empty)) + PopCount(SlideBy<F + E>(m, empty)) +
               PopCount(SlideBy<F + W>(m, empty)) + PopCount(SlideBy<E>(m, empty)) +
               PopCount(SlideBy<W>(m, empty));
    }
}

template <Style K, bool Capture>
inline int CountLonePiece(const FastRules& rules, const FastPly& ply, Bits empty) {
    const int sq = LoneSquare(rules, ply);
    if (sq < 0) return 0;
    const Bits p = Bit(sq);
    const Bits many = ply.Men[BLACK];
    const Bits diagonalJumps = HopBy<N + E>(p, many, empty) | HopBy<S + E>(p, many, empty) |
                               HopBy<S + W>(p, many, empty) | HopBy<N + W>(p, many, empty);
    const Bits straightJumps = HopBy<N>(p, many, empty) | HopBy<E>(p, many, empty) |
                               HopBy<S>(p, many, empty) | HopBy<W>(p, many, empty);
    if constexpr (K == Style::Step) {
        const Bits steps =
            (ShiftBy<N + E>(p) | ShiftBy<S + E>(p) | ShiftBy<S + W>(p) | ShiftBy<N + W>(p)) & empty;
        return PopCount(steps) + (Capture ? PopCount(diagonalJumps) : 0);
    } else {
        // One piece: the rays of different directions never meet.
        const Bits straight = SlideBy<N>(p, empty) | SlideBy<E>(p, empty) | SlideBy<S>(p, empty) |
                              SlideBy<W>(p, empty);
        const Bits straightHops = HopBy<N>(p, empty, empty) | HopBy<E>(p, empty, empty) |
                                  HopBy<S>(p, empty, empty) | HopBy<W>(p, empty, empty);
        Bits slides = straight;
        Bits twoSlides = straightHops;
        if constexpr (K == Style::Queen) {
            slides |= SlideBy<N + E>(p, empty) | SlideBy<S + E>(p, empty) |
                      SlideBy<S + W>(p, empty) | SlideBy<N + W>(p, empty);
            twoSlides |= HopBy<N + E>(p, empty, empty) | HopBy<S + E>(p, empty, empty) |
                         HopBy<S + W>(p, empty, empty) | HopBy<N + W>(p, empty, empty);
        }
        if constexpr (!Capture) {
            return PopCount(slides);
        } else {
            // Jumps are found in both passes; two-square slides again in pass 2.
            return PopCount(slides) + 2 * PopCount(diagonalJumps | straightJumps) +
                   PopCount(twoSlides);
        }
    }
}

template <Style K, bool RuleTwo, bool Capture, int Side>
inline int Count(const FastRules& rules, const FastPly& ply, Bits empty) {
    int n;
    if constexpr (RuleTwo && Side == WHITE) {
        n = CountLonePiece<K, Capture>(rules, ply, empty);
    } else {
        n = CountGoalward<K, RuleTwo, Side>(rules, ply, empty);
    }
    return std::min(n, kMaxMoves);
}

inline int Distances(Bits men, const std::array<Bits, 3>& slices) {
    return PopCount(men & slices[0]) + 2 * PopCount(men & slices[1]) +
           4 * PopCount(men & slices[2]);
}

// Rule set ONE: EvalSide of one side.
inline int RaceScore(const FastRules& rules, const FastPly& ply, int side, int moveCount) {
    const Bits own = ply.Men[side];
    const int home = PopCount(own & rules.GoalMask[side]);
    if (home == rules.Cols) return kWon;
    if (moveCount < 1) return kLost;
    return ClampUndecided(1000 * home + moveCount + 10 * Distances(own, rules.StartDistance[side]));
}

template <bool Capture>
inline Siege SiegeOf(const FastRules& rules, const FastPly& ply) {
    const Bits many = ply.Men[BLACK];
    const int sq = Sq(ply.LoneRow, ply.LoneCol);
    const Bits p = Bit(sq);
    const auto& rowSlices = rules.RowDistance[ply.LoneRow];
    const auto& colSlices = rules.ColDistance[ply.LoneCol];
    Siege siege;
    siege.Closeness = PopCount(many) * (rules.Rows + rules.Cols) - Distances(many, rowSlices) -
                      PopCount(many & colSlices[0]) - 2 * PopCount(many & colSlices[1]) -
                      4 * PopCount(many & colSlices[2]) - 8 * PopCount(many & colSlices[3]);
    const Bits held = many & rules.Neighbours[sq];
    // A held neighbour is covered when the square beyond it is off the board
    // or held too: shifting the many side back one step lines the square
    // beyond up with the neighbour.
    const Bits beyondHeld =
        (ShiftBy<N>(p) & ShiftBy<-N>(many)) | (ShiftBy<N + E>(p) & ShiftBy<-(N + E)>(many)) |
        (ShiftBy<E>(p) & ShiftBy<-E>(many)) | (ShiftBy<S + E>(p) & ShiftBy<-(S + E)>(many)) |
        (ShiftBy<S>(p) & ShiftBy<-S>(many)) | (ShiftBy<S + W>(p) & ShiftBy<-(S + W)>(many)) |
        (ShiftBy<W>(p) & ShiftBy<-W>(many)) | (ShiftBy<N + W>(p) & ShiftBy<-(N + W)>(many));
    siege.Neighbours = PopCount(held);
    siege.Covered = PopCount(held & (rules.BeyondOff[sq] | beyondHeld));
    return siege;
}

// Rule set TWO: EvalSide of one side.
template <bool Capture>
inline int SiegeScore(const FastRules& rules, const FastPly& ply, int side, int moveCount,
                      int manyCount, const Siege& siege) {
    const bool lone = side == WHITE;
    if (manyCount < rules.MinMany) return lone ? kWon : kLost;
    const Bits many = ply.Men[BLACK];
    if (many && RowOf(HighestSquare(many)) < ply.LoneRow) return lone ? kWon : kLost;
    if (moveCount < 1) return kLost;
    int score = moveCount;
    if constexpr (Capture) score += 1000 * (lone ? rules.StartMany - manyCount : manyCount);
    const Bits below = ply.Men[side] & rules.RowsBelow[std::max(ply.LoneRow - 2, 0)];
    const int d = 10 * Distances(below, rules.StartDistance[side]);
    const int t = Capture ? 1000 * (2 * siege.Covered - siege.Neighbours) + siege.Closeness
                          : 1000 * siege.Neighbours + siege.Closeness;
    score += lone ? d - t : t - d;
    return ClampUndecided(score);
}

template <Style K, bool RuleTwo, bool Capture>
inline int Leaf(const FastRules& rules, const FastPly& ply, int side,
                std::array<int16_t, 3>& moveCount) {
    const Bits empty = EmptySquares(rules, ply);
    moveCount[WHITE] = static_cast<int16_t>(Count<K, RuleTwo, Capture, WHITE>(rules, ply, empty));
    moveCount[BLACK] = static_cast<int16_t>(Count<K, RuleTwo, Capture, BLACK>(rules, ply, empty));
    const int opp = Opponent(side);
    int a;
    int b;
    if constexpr (RuleTwo) {
        const int manyCount = moveCount[BLACK] == 0 ? 1 : ply.Count[BLACK];
        const Siege siege = SiegeOf<Capture>(rules, ply);
        a = SiegeScore<Capture>(rules, ply, side, moveCount[side], manyCount, siege);
        if (a == kWon || a == kLost) return a;
        b = SiegeScore<Capture>(rules, ply, opp, moveCount[opp], manyCount, siege);
    } else {
        a = RaceScore(rules, ply, side, moveCount[side]);
        if (a == kWon || a == kLost) return a;
        b = RaceScore(rules, ply, opp, moveCount[opp]);
    }
    if (b == kWon || b == kLost) return -b;
    return ClampUndecided(a - b);
}

}  // namespace

HJ_POPCOUNT_CLONES int LeafValue(const FastRules& rules, const FastPly& ply, int side,
                                 std::array<int16_t, 3>& moveCount) {
    switch (rules.Kind) {
        case Style::Step:
            if (!rules.RuleTwo) return Leaf<Style::Step, false, false>(rules, ply, side, moveCount);
            return rules.Capture ? Leaf<Style::Step, true, true>(rules, ply, side, moveCount)
                                 : Leaf<Style::Step, true, false>(rules, ply, side, moveCount);
        case Style::Rook:
            if (!rules.RuleTwo) return Leaf<Style::Rook, false, false>(rules, ply, side, moveCount);
            return rules.Capture ? Leaf<Style::Rook, true, true>(rules, ply, side, moveCount)
                                 : Leaf<Style::Rook, true, false>(rules, ply, side, moveCount);
        case Style::Queen:
            break;
    }
    if (!rules.RuleTwo) return Leaf<Style::Queen, false, false>(rules, ply, side, moveCount);
    return rules.Capture ? Leaf<Style::Queen, true, true>(rules, ply, side, moveCount)
                         : Leaf<Style::Queen, true, false>(rules, ply, side, moveCount);
}

}  // namespace hj::fast
