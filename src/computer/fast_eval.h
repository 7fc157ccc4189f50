#pragma once
// Evaluate on the fast board, term for term as the grid evaluation.
#include <algorithm>

#include "computer/fast_board.h"

namespace hj::fast {

// Rule set TWO's siege terms round the lone piece, the same for both sides.
struct Siege {
    int Closeness = 0;
    int Neighbours = 0;
    int Covered = 0;
};

inline int WeightedCount(Bits men, const Bits* slices, int count) {
    int sum = 0;
    for (int b = 0; b < count; ++b) sum += PopCount(men & slices[b]) << b;
    return sum;
}

inline Siege ComputeSiege(const FastRules& rules, const FastPly& ply) {
    const Bits many = ply.Men[BLACK];
    const int lr = ply.LoneRow;
    const int lc = ply.LoneCol;
    Siege siege;
    siege.Closeness = PopCount(many) * (rules.Rows + rules.Cols) -
                      WeightedCount(many, rules.RowDistance[lr].data(), 3) -
                      WeightedCount(many, rules.ColDistance[lc].data(), 4);
    for (int d = 1; d <= 8; ++d) {
        const int r = lr + DirTable[d].Row;
        const int c = lc + DirTable[d].Col;
        if (r < 1 || r > rules.Rows || c < 1 || c > rules.Cols || !(many & Bit(Sq(r, c)))) continue;
        ++siege.Neighbours;
        const int br = r + DirTable[d].Row;
        const int bc = c + DirTable[d].Col;
        if (br < 1 || br > rules.Rows || bc < 1 || bc > rules.Cols || (many & Bit(Sq(br, bc)))) {
            ++siege.Covered;
        }
    }
    return siege;
}

inline int ClampUndecided(int score) {
    return std::clamp<int>(score, kLost + 1, kWon - 1);
}

// EvalSide of `side` given its move count and the many side's header count.
inline int EvalSideFast(const FastRules& rules, const FastPly& ply, int side, int moveCount,
                        int manyCount, const Siege& siege) {
    const bool lone = side == WHITE;  // rule set TWO's sides
    const Bits own = ply.Men[side];
    int score = 0;
    if (rules.RuleTwo) {
        if (manyCount < rules.MinMany) return lone ? kWon : kLost;
        const Bits many = ply.Men[BLACK];
        if (many && RowOf(HighestSquare(many)) < ply.LoneRow) return lone ? kWon : kLost;
    } else {
        const int n = PopCount(own & rules.GoalMask[side]);
        if (n == rules.Cols) return kWon;
        score += 1000 * n;
    }
    if (moveCount < 1) return kLost;
    score += moveCount;
    if (!rules.RuleTwo) {
        score += 10 * WeightedCount(own, rules.StartDistance[side].data(), 3);
        return ClampUndecided(score);
    }
    if (rules.Capture) score += 1000 * (lone ? rules.StartMany - manyCount : manyCount);
    const Bits below = own & rules.RowsBelow[std::max(ply.LoneRow - 2, 0)];
    const int d = 10 * WeightedCount(below, rules.StartDistance[side].data(), 3);
    score += lone ? d : -d;
    const int t = rules.Capture ? 1000 * (2 * siege.Covered - siege.Neighbours) + siege.Closeness
                                : 1000 * siege.Neighbours + siege.Closeness;
    score += lone ? -t : t;
    return ClampUndecided(score);
}

// Evaluate of a leaf seen from `side`, with both sides' move counts. A side
// without moves has its header count set to 1, as the search does.
inline int EvaluateFast(const FastRules& rules, const FastPly& ply, int side,
                        const std::array<int16_t, 3>& moveCount) {
    const int opp = Opponent(side);
    int manyCount = 0;
    Siege siege;
    if (rules.RuleTwo) {
        manyCount = moveCount[BLACK] == 0 ? 1 : ply.Count[BLACK];
        siege = ComputeSiege(rules, ply);
    }
    const int a = EvalSideFast(rules, ply, side, moveCount[side], manyCount, siege);
    if (a == kWon || a == kLost) return a;
    const int b = EvalSideFast(rules, ply, opp, moveCount[opp], manyCount, siege);
    if (b == kWon || b == kLost) return -b;
    return ClampUndecided(a - b);
}

}  // namespace hj::fast
