#pragma once
// The node above the leaves, where most of the time goes, for hooks that show
// nothing per leaf. Its outcome depends only on the leaves' values and on the
// list places of two moves: the first whose value reaches Hi (the cut-off), or
// else the first with the best value. So each piece's moves are evaluated
// first in square order, and a piece's own list order (its shuffles) is made
// only when it holds such a move. The figures the move loop leaves behind are
// the same, those of the node's last leaf included (see LastLeaf).
#include <algorithm>
#include <array>
#include <cstdint>

#include "computer/fast/fast_board.h"
#include "computer/fast/fast_kernel.h"
#include "computer/fast/fast_leaf.h"
#include "computer/fast/fast_moves.h"

namespace hj::fast {

// The leaves of one piece's moves in square order (EvaluateGroup of
// fast_leaf.h) for a kernel and side. With `bounds`, a leaf whose bound is
// below Hi and below both the group's running maximum and `matters` is left
// unevaluated: it changes none of the figures but Evaluated and its value.
template <typename K, int Side>
GroupValues EvaluateGroupOf(const FastRules& rules, const FastPly& parent, int childSide, int from,
                            Bits targets, int hi, int floor, std::array<int16_t, 64>& value,
                            LeafBounds<K, Side>* bounds = nullptr, int matters = kLost) {
    GroupValues group;
    group.Max = floor;
    // Rule set ONE: the race terms of the leaves without a send-back are the
    // parent's but for the moved piece's square.
    int movedLifted = 0;
    int unmoved = 0;
    if constexpr (!K::kRuleTwo) {
        movedLifted = K::RaceTermsOf(rules, parent.Men[Side] & ~Bit(from), Side);
        unmoved = K::RaceTermsOf(rules, parent.Men[Opponent(Side)], Opponent(Side));
    }
    for (Bits rest = targets; rest; rest &= rest - 1) {
        const int to = LowestSquare(rest);
        if constexpr (LeafBounds<K, Side>::kMade) {
            const int need = std::min(std::max(group.Max, matters), hi);
            if (bounds && need > kLost + 1 && bounds->Of(from, to) < need) continue;
        }
        FastPly pos = parent;
        const bool sentBack = MakeMoveOf<K, Side>(rules, pos, from, to);
        int v;
        if (K::kRuleTwo || sentBack) {
            v = -K::Leaf(rules, pos, childSide, group.Counts);
        } else {
            v = -K::template RaceLeafAfter<Side>(rules, pos, childSide, group.Counts,
                                                 movedLifted + K::RaceTermsAt(rules, to, Side),
                                                 unmoved);
        }
        group.Last = to;
        value[to] = static_cast<int16_t>(v);
        group.Evaluated |= Bit(to);
        if (v >= hi) {
            group.Cuts = true;
            return group;
        }
        // Without branches: which leaf beats the running maximum is not
        // predictable.
        const Bits keep = Bits{0} - Bits{v <= group.Max};
        const Bits join = Bits{0} - Bits{v >= group.Max};
        group.Best = (group.Best & keep) | (Bit(to) & join);
        group.Max = std::max(group.Max, v);
    }
    return group;
}

// Rule set TWO: the leaves of the lone piece's moves from one leaf parent,
// valued as K::Leaf values the made move. Only the lone piece's square
// changes from leaf to leaf, so what depends on the other pieces alone (the
// empty squares with the lone piece lifted, the many side's movable pieces,
// its highest row and its count) is worked out once. A capture changes the
// many side: such a leaf is made and valued as usual.
template <typename K>
class LoneLeaves {
  public:
    LoneLeaves(const FastRules& rules, const FastPly& parent, int from, Bits empty)
        : rules_(rules),
          parent_(parent),
          from_(from),
          lifted_(empty | Bit(from)),
          many_(parent.Men[BLACK]),
          movable_(many_ & ~rules.GoalMask[BLACK]),
          others_(parent.Men[WHITE] & ~Bit(from)),
          manyTop_(many_ ? RowOf(HighestSquare(many_)) : kGridRows),
          manyCount_(parent.Count[BLACK]) {}

    // The leaf of the lone piece's move to `to`, seen from `side`, with both
    // sides' move counts in moveCount.
    int Value(int to, int side, std::array<int16_t, 3>& moveCount) const {
        if (K::kCapture && Captures(to)) {
            FastPly pos = parent_;
            MakeMoveOf<K, WHITE>(rules_, pos, from_, to);
            return K::Leaf(rules_, pos, side, moveCount);
        }
        const Bits empty = lifted_ & ~Bit(to);
        const int loneMoves = K::LoneCount(to, many_, empty);
        const int manyMoves = K::template GoalwardCount<BLACK>(movable_, empty);
        moveCount[WHITE] = static_cast<int16_t>(loneMoves);
        moveCount[BLACK] = static_cast<int16_t>(manyMoves);
        // The decided cases in Leaf's order.
        const int manyCount = manyMoves == 0 ? 1 : manyCount_;
        const int row = RowOf(to);
        if (manyCount < rules_.MinMany || manyTop_ < row) return side == WHITE ? kWon : kLost;
        const int own = side == WHITE ? loneMoves : manyMoves;
        const int other = side == WHITE ? manyMoves : loneMoves;
        if (own < 1) return kLost;
        if (other < 1) return kWon;
        Siege siege = K::SurroundOf(rules_, many_, to);
        siege.Closeness = Closeness(rules_, many_, row, to - row * kGridCols);
        const int term = K::SiegeTerm(siege);
        const Bits below = rules_.RowsBelow[std::max(row - 2, 0)];
        // The lone piece itself is never below its own row.
        const int loneDistance = others_ ? Distance(others_ & below, WHITE) : 0;
        const int lone = K::SiegeScoreOf(rules_, true, loneMoves, manyCount, loneDistance, term);
        const int many = K::SiegeScoreOf(rules_, false, manyMoves, manyCount,
                                         Distance(many_ & below, BLACK), term);
        return ClampUndecided(side == WHITE ? lone - many : many - lone);
    }

  private:
    // A jump over a many piece, which it removes.
    bool Captures(int to) const {
        const bool twoSquares =
            Abs(RowOf(from_) - RowOf(to)) == 2 || Abs(ColOf(from_) - ColOf(to)) == 2;
        return twoSquares && (many_ & Bit((from_ + to) / 2));
    }
    // Ten times the distances of `men` of `side` from its start row.
    int Distance(Bits men, int side) const {
        return 10 * Distances(men, rules_.StartDistance[side]);
    }

    const FastRules& rules_;
    const FastPly& parent_;
    int from_;
    Bits lifted_;  // the empty squares with the lone piece lifted
    Bits many_;
    Bits movable_;  // the many side's pieces off its goal row
    Bits others_;   // the lone side's pieces but the lone piece
    int manyTop_;   // the many side's highest row
    int manyCount_;
};

// With `bounds`, a leaf not evaluated whose bound is below Hi and at most
// the running Lo is left unevaluated: Cut, Lo and the counts stay exact, Max
// and Best may not. leafOf(to, counts) values the move to `to` from the
// mover's side and sets its leaf's move counts.
template <typename K, int Side, typename LeafOf>
OrderedValues InOrderWith(const LeafOf& leafOf, int from, const TargetOrder& order, int hi, int lo,
                          int floor, Bits evaluated, std::array<int16_t, 64>& value,
                          LeafBounds<K, Side>* bounds) {
    OrderedValues result;
    result.Lo = lo;
    result.Max = floor;
    result.Evaluated = evaluated;
    for (int q = 1; q <= order.Count; ++q) {
        const int to = order.Squares[q - 1];
        bool fresh = false;
        int v;
        if (!(result.Evaluated & Bit(to))) {
            if constexpr (LeafBounds<K, Side>::kMade) {
                if (bounds && bounds->Of(from, to) < std::min(result.Lo + 1, hi)) continue;
            }
            v = leafOf(to, result.Counts);
            value[to] = static_cast<int16_t>(v);
            result.Evaluated |= Bit(to);
            fresh = true;
        } else {
            v = value[to];
        }
        if (v >= hi) {
            result.Cut = q;
            result.CountsOfCut = fresh;
            return result;
        }
        result.Lo = std::max(result.Lo, v);
        // Without branches, as in EvaluateGroupOf.
        const Bits keep = Bits{0} - Bits{v <= result.Max};
        const Bits join = Bits{0} - Bits{v >= result.Max};
        result.Best = (result.Best & keep) | (Bit(to) & join);
        result.Max = std::max(result.Max, v);
    }
    return result;
}

// InOrderWith of the made moves.
template <typename K, int Side>
OrderedValues InOrderOf(const FastRules& rules, const FastPly& parent, int childSide, int from,
                        const TargetOrder& order, int hi, int lo, int floor, Bits evaluated,
                        std::array<int16_t, 64>& value, LeafBounds<K, Side>* bounds = nullptr) {
    const auto leafOf = [&](int to, std::array<int16_t, 3>& counts) {
        FastPly pos = parent;
        MakeMoveOf<K, Side>(rules, pos, from, to);
        return -K::Leaf(rules, pos, childSide, counts);
    };
    return InOrderWith<K, Side>(leafOf, from, order, hi, lo, floor, evaluated, value, bounds);
}

// The moves of one examined piece in one generation pass: one run of list
// places, in the order the piece's shuffle gives them.
struct PieceMoves {
    int Square = -1;
    int Pass = 1;
    uint64_t RandomAtFirstDraw = 0;
    Bits Targets = 0;
};

// The leaf parent's figures as the move loop would leave them.
struct LeafParentOutcome {
    bool CutOff = false;
    int TryIndex = 0;      // the list place of the cutting move, or one past the last
    int Lo = 0;            // the window's lower bound raised by the moves below Hi
    int Best = 0;          // the node's best value, also its value
    bool NewBest = false;  // a move beat the best value at entry ...
    // ... and this is the first such move in list order, by its squares: a
    // Move's two-byte fields, read back at once as wider words, would stall
    // the caller's loads.
    int BestFrom = 0;
    int BestTo = 0;
    int64_t Leaves = 0;                          // leaves evaluated
    std::array<int16_t, 3> CutLeafMoveCounts{};  // MoveCount after the cutting leaf
};

class LeafParentSearch {
  public:
    // Searches the leaf parent `parent` with `side` to move over its lazily
    // generated list. Without a cut-off the last leaf's figures are left to
    // ResolveLastLeaf.
    template <typename K, int Side>
    LeafParentOutcome Search(const FastRules& rules, const FastPly& parent, int leafSide,
                             int leafPly, const LazyMoves& moves, int lo, int hi, int bestAtEntry) {
        const Bits emptySquares = moves.Empty;
        std::array<int16_t, 64> valueByTarget;  // the value of the move to each target square
        LeafParentOutcome outcome;
        LeafBounds<K, Side> leafBounds(rules, parent, emptySquares);
        LeafBounds<K, Side>* bounds = leafSide == Opponent(Side) ? &leafBounds : nullptr;

        int placesBefore = 0;  // list places of the pieces done, all searched
        int bestSoFar = bestAtEntry;
        PieceMoves bestPiece;       // the first piece holding a move of bestSoFar ...
        Bits bestPieceTargets = 0;  // ... and its targets of that value
        PieceMoves lastPiece;
        int piecesExamined = 0;
        Bits piecesLeft = moves.Pending;
        int pass = 1;
        while (piecesLeft) {
            PieceMoves piece;
            piece.Square = LowestSquare(piecesLeft);
            piece.Pass = pass;
            piece.RandomAtFirstDraw = moves.Start;
            if (IsLone(rules, Side)) {
                if (pass == 2) piece.RandomAtFirstDraw += PieceDraws(rules, 1);
                if (pass == 2 || !rules.Capture) {
                    piecesLeft = 0;
                } else {
                    pass = 2;
                }
            } else {
                piece.RandomAtFirstDraw +=
                    static_cast<uint64_t>(piecesExamined) * PieceDraws(rules, 1);
                piecesLeft &= piecesLeft - 1;
                ++piecesExamined;
            }
            piece.Targets =
                GroupTargets<K, Side>(rules, parent, piece.Square, piece.Pass, emptySquares);
            if (!piece.Targets) continue;
            // Square order first: a value reaching Hi means a cut-off among
            // this piece's moves, at the first such move of its list order.
            // The lone piece, the only piece of its side, is put in list order
            // at once, so that a cut-off costs no leaves beyond it.
            const int loBefore = std::max(lo, bestSoFar);
            int pieceBestValue;
            Bits pieceBestTargets;
            OrderedValues inOrder;
            if constexpr (K::template kLone<Side>) {
                OrderPiece<K>(rules, piece);
                const LoneLeaves<K> leaves(rules, parent, piece.Square, emptySquares);
                const auto leafOf = [&](int to, std::array<int16_t, 3>& counts) {
                    return -leaves.Value(to, leafSide, counts);
                };
                inOrder = InOrderWith<K, Side>(leafOf, piece.Square, ordered_, hi, loBefore,
                                               bestAtEntry, 0, valueByTarget, nullptr);
                pieceBestValue = inOrder.Max;
                pieceBestTargets = inOrder.Best;
            } else {
                const GroupValues bySquare =
                    EvaluateGroupOf<K, Side>(rules, parent, leafSide, piece.Square, piece.Targets,
                                             hi, bestAtEntry, valueByTarget, bounds, bestSoFar);
                pieceBestValue = bySquare.Max;
                pieceBestTargets = bySquare.Best;
                if (bySquare.Cuts) {
                    OrderPiece<K>(rules, piece);
                    inOrder = InOrderOf<K, Side>(rules, parent, leafSide, piece.Square, ordered_,
                                                 hi, loBefore, bestAtEntry, bySquare.Evaluated,
                                                 valueByTarget, bounds);
                    // Only the piece's last leaf in square order can have
                    // reached Hi before the list-order walk.
                    if (!inOrder.CountsOfCut) inOrder.Counts = bySquare.Counts;
                }
            }
            if (inOrder.Cut) {
                // It beats every move before it, which are all below Hi.
                const int to = ordered_.Squares[inOrder.Cut - 1];
                outcome.CutOff = true;
                outcome.TryIndex = placesBefore + inOrder.Cut;
                outcome.Lo = inOrder.Lo;
                outcome.Best = valueByTarget[to];
                outcome.NewBest = true;
                outcome.BestFrom = piece.Square;
                outcome.BestTo = to;
                outcome.Leaves = outcome.TryIndex;
                outcome.CutLeafMoveCounts = inOrder.Counts;
                lastLeaf_.Pending = false;
                return outcome;
            }
            if (pieceBestValue > bestSoFar) {
                bestSoFar = pieceBestValue;
                bestPiece = piece;
                bestPieceTargets = pieceBestTargets;
            }
            placesBefore += PopCount(piece.Targets);
            lastPiece = piece;
        }
        // No cut-off: every move was searched.
        outcome.TryIndex = placesBefore + 1;
        outcome.Lo = std::max(lo, bestSoFar);
        outcome.Best = bestSoFar;
        outcome.Leaves = placesBefore;
        if (bestSoFar > bestAtEntry) {
            // The first move of the best value, in the list's order.
            outcome.NewBest = true;
            int to = LowestSquare(bestPieceTargets);
            if (bestPieceTargets & (bestPieceTargets - 1)) {
                OrderPiece<K>(rules, bestPiece, bestPieceTargets);
                to = ordered_.Squares[0];
            }
            outcome.BestFrom = bestPiece.Square;
            outcome.BestTo = to;
        }
        lastLeaf_.Pending = true;
        lastLeaf_.MoveCountPending = {false, true, true};
        lastLeaf_.Parent = parent;
        lastLeaf_.Side = Side;
        lastLeaf_.LeafPly = leafPly;
        lastLeaf_.Piece = lastPiece;
        return outcome;
    }

    // A search overwrote MoveCount of `side`: the last leaf no longer owes it.
    void MoveCountWritten(int side) { lastLeaf_.MoveCountPending[side] = false; }
    // A leaf parent with a cut-off overwrote every figure of the last leaf.
    void LastLeafOverwritten() { lastLeaf_.Pending = false; }

    // Leaves Value of the leaf ply and MoveCount as the last leaf of the last
    // leaf parent without a cut-off set them, unless something wrote them
    // since.
    void ResolveLastLeaf(const FastRules& rules, const std::array<int16_t, kPlyCount>& plySide,
                         std::array<int16_t, kPlyCount>& value, std::array<int16_t, 3>& moveCount) {
        if (!lastLeaf_.Pending) return;
        lastLeaf_.Pending = false;
        const FastPly& parent = lastLeaf_.Parent;
        WithKernel(rules, [&](auto kernel) {
            using K = decltype(kernel);
            OrderPiece<K>(rules, lastLeaf_.Piece);
            FastPly leaf = parent;
            MakeMoveFast(rules, leaf, lastLeaf_.Side,
                         MoveOf(lastLeaf_.Piece.Square, ordered_.Squares[ordered_.Count - 1]));
            std::array<int16_t, 3> counts{};
            value[lastLeaf_.LeafPly] =
                static_cast<int16_t>(LeafValue(rules, leaf, plySide[lastLeaf_.LeafPly], counts));
            for (int s = WHITE; s <= BLACK; ++s) {
                if (lastLeaf_.MoveCountPending[s]) moveCount[s] = counts[s];
            }
        });
    }

  private:
    // One piece's destinations in list order into ordered_ (only those in
    // `only`).
    template <typename K>
    void OrderPiece(const FastRules& rules, const PieceMoves& piece, Bits only = ~Bits{0}) {
        RandomGen random{piece.RandomAtFirstDraw};
        OrderTargets<K>(rules, piece.Square, piece.Pass, piece.Targets & only, random, ordered_);
    }

    // The last leaf of a leaf parent without cut-off lies in its last piece's
    // list order; finding it waits until it is known that nothing later
    // overwrites what it leaves (MoveCount, Value of the leaf ply).
    struct LastLeaf {
        bool Pending = false;
        std::array<bool, 3> MoveCountPending{};
        FastPly Parent;
        int Side = 0;
        int LeafPly = 0;
        PieceMoves Piece;
    };
    LastLeaf lastLeaf_;
    TargetOrder ordered_;  // one piece's destinations in list order
};

// LeafParentSearch::Search of a kernel and side, built with the leaf
// functions' processor clones (fast_leaf.cpp) so that the whole node above
// the leaves, its generation and shuffles included, is in one clone.
using LeafParentFunction = LeafParentOutcome (*)(LeafParentSearch& search, const FastRules& rules,
                                                 const FastPly& parent, int leafSide, int leafPly,
                                                 const LazyMoves& moves, int lo, int hi,
                                                 int bestAtEntry);
// The function of the rule state's kernel for `side` to move: picked once
// for a search rather than at every leaf parent.
LeafParentFunction LeafParentFunctionOf(const FastRules& rules, int side);

}  // namespace hj::fast
