#pragma once
// The search on the fast board: the same nodes in the same order as the grid
// search, with the same lists, values and evaluation counts. A child's
// position is made in the next ply's slot, so taking a move back costs
// nothing. The grids of the ply stack are written only for the trace display.
#include <array>
#include <type_traits>

#include "computer/fast_leaf.h"
#include "computer/fast_moves.h"
#include "computer/fast_setup.h"
#include "computer/search.h"
#include "computer/search_hooks.h"
#include "computer/search_state.h"
#include "rules/moves.h"

namespace hj::fast {

template <typename Hooks>
struct FastSearch {
    // Hooks that show nothing and never stop the search.
    static constexpr bool kQuiet = std::is_same_v<Hooks, NullSearchHooks>;
    // Hooks that, while the trace is off, need no call per leaf: the nodes
    // above the leaves then take the quiet paths with one keyboard check each.
    static constexpr bool kQuietLeaves = kQuiet || requires { Hooks::kQuietLeaves; };

    Engine& engine;
    SearchState& st;
    Hooks& hooks;
    const FastRules& rules;
    std::array<FastPly, kPlyCount>& plies;  // plies[p]: the position of ply p's node

    bool Trace() const { return st.TraceWork > 0; }
    void ShowGrid(int gridPly, const FastPly& ply) {
        StoreFastPly(rules, ply, engine.PlyBoard[0], engine.PlyBoard[gridPly]);
        hooks.ShowPlyBoard(engine, gridPly);
    }

    // Node entry and exit round a node's work, as the grid search has them.
    bool Enter() {
        if (st.StopThink) return false;
        st.TraceWork = hooks.TraceLevel();
        const int ply = ++st.Ply;
        if (Trace()) ShowGrid(ply, plies[ply]);
        return true;
    }
    void Leave() {
        const int ply = --st.Ply;
        if (Trace() && ply > 0) {
            ShowGrid(ply, plies[ply + 1]);
        } else if (Trace()) {
            hooks.ShowPlyBoard(engine, 0);
        }
    }

    void Leaf() {
        if (!Enter()) return;
        const int ply = st.Ply;
        const FastPly& pos = plies[ply];
        const int side = engine.PlySide[ply];
        st.Value[ply] = static_cast<int16_t>(LeafValue(rules, pos, side, engine.MoveCount));
        ++st.Evals[ply];
        ++st.Evals[0];
        hooks.ShowEvals(st);
        Leave();
    }

    void RecordBest(int ply, int index) {
        st.BestLine[ply] = engine.MoveLists[ply].Entries[index];
        if (ply == 1) {
            st.BestMove = st.BestLine[1];
            st.BestScore = st.Best[1];
            hooks.ShowBestLine(st);
        }
    }

    // MAKETRY: the move is made into the next ply's slot. Listed moves are
    // legal by construction; the re-test runs only for the trace line.
    void MakeTry(int ply, int side, const Move& move) {
        bool legal = true;
        if (Trace()) {
            StoreFastPly(rules, plies[ply], engine.PlyBoard[0], engine.PlyBoard[ply]);
            legal =
                IsLegalMove(engine, ply, side, move.FromRow, move.FromCol, move.ToRow, move.ToCol);
            hooks.ShowTry(engine, st, ply, legal);
        }
        plies[ply + 1] = plies[ply];
        if (legal) {
            MakeMoveFast(rules, plies[ply + 1], side, move);
            if (Trace()) {
                ShowGrid(ply, plies[ply + 1]);
                if (st.TraceWork == 2) hooks.TracePause();
            }
        } else if (Trace()) {
            hooks.MakeTryProblem(engine, st, ply);
        }
    }

    void Interior() {
        if (!Enter()) return;
        const int ply = st.Ply;
        const int side = engine.PlySide[ply];
        MoveList& list = engine.MoveLists[ply];
        LazyMoves moves;
        const int count = moves.Begin(rules, plies[ply], side, engine.Random, list);
        // More than 300 moves (never on a real board) need the whole list for
        // the list's cap.
        if (count >= kMaxMoves) {
            RandomGen random{moves.Start};
            GenerateMovesFast(rules, plies[ply], side, random, list);
            moves.Filled = list.Count;
        }
        engine.MoveCount[side] = list.Count;
        MoveCountWritten(side);
        st.Hi[ply] = static_cast<int16_t>(-st.Lo[ply - 1]);
        st.Lo[ply] = static_cast<int16_t>(-st.Hi[ply - 1]);
        st.Best[ply] = kLost;
        if (list.Count == 0) {
            st.Value[ply] = GoalRowFull(rules, plies[ply], side) ? kWon : kLost;
        } else {
            if constexpr (kQuietLeaves) {
                if (!kQuiet && (Trace() || ply + 1 <= st.Depth)) {
                    MoveLoop(ply, side, list, moves);
                } else if (!kQuiet && QuietNodeStopped(list.Count)) {
                    // Stopped by the keyboard check: the node is left at once.
                } else if (ply + 1 > st.Depth && count < kMaxMoves) {
                    WithKernel(rules, [&](auto kernel) {
                        using K = decltype(kernel);
                        if (side == WHITE) {
                            QuietLeafParent<K, WHITE>(ply, moves);
                        } else {
                            QuietLeafParent<K, BLACK>(ply, moves);
                        }
                    });
                } else if (ply + 1 > st.Depth) {
                    OrderedLeafParent(ply, side, list, moves);
                } else {
                    MoveLoop(ply, side, list, moves);
                }
            } else {
                MoveLoop(ply, side, list, moves);
            }
        }
        Leave();
    }

    // The node above the leaves, where most of the time goes, for quiet hooks.
    // Its outcome depends only on the leaves' values and on the list places of
    // two moves: the first whose value reaches Hi (the cut-off), or else the
    // first with the best value. So each piece's moves are evaluated first in
    // any order, and a piece's own order (its shuffles) is made only when it
    // holds such a move. The figures the grid search leaves behind are the
    // same, those of the node's last leaf included (see Deferred).
    struct Group {
        int Square = -1;
        int Pass = 1;
        uint64_t Random = 0;  // random state at the group's first draw
        Bits Targets = 0;
    };

    // The last leaf of a node without cut-off lies in its last piece's order;
    // finding it waits until it is known that nothing later overwrites what
    // it leaves (MoveCount, Value of the leaf ply).
    struct Deferred {
        bool Pending = false;
        std::array<bool, 3> SidePending{};
        FastPly Parent;
        int Side = 0;
        int LeafPly = 0;
        Group Last;
    };
    Deferred deferred;
    MoveList scratch;  // one piece's ordered moves

    template <typename K, int Side>
    int OrderGroup(const FastPly& parent, const Group& group, Bits empty, Bits only = ~Bits{0}) {
        RandomGen random{group.Random};
        MoveSink sink{scratch};
        GeneratePiece<K, Side>(rules, parent, group.Square, group.Pass, empty, random, sink, only);
        return sink.Count;
    }

    void ResolveDeferred() {
        if (!deferred.Pending) return;
        deferred.Pending = false;
        const FastPly& parent = deferred.Parent;
        WithKernel(rules, [&](auto kernel) {
            using K = decltype(kernel);
            const Bits empty = EmptySquares(rules, parent);
            const int n = deferred.Side == WHITE
                              ? OrderGroup<K, WHITE>(parent, deferred.Last, empty)
                              : OrderGroup<K, BLACK>(parent, deferred.Last, empty);
            FastPly child = parent;
            MakeMoveFast(rules, child, deferred.Side, scratch.Entries[n]);
            std::array<int16_t, 3> counts{};
            st.Value[deferred.LeafPly] = static_cast<int16_t>(
                LeafValue(rules, child, engine.PlySide[deferred.LeafPly], counts));
            for (int s = WHITE; s <= BLACK; ++s) {
                if (deferred.SidePending[s]) engine.MoveCount[s] = counts[s];
            }
        });
    }
    void MoveCountWritten(int side) { deferred.SidePending[side] = false; }

    // The one keyboard check of a quiet node above the leaves, made when one
    // falls among its moves; true when it stopped the search.
    bool QuietNodeStopped(int moves) {
        if (st.KeyCountdown - moves >= 0) return false;
        hooks.CheckKeys(st);
        return st.StopThink;
    }

    static int16_t KeysAfter(int keys, int moves) {
        return static_cast<int16_t>(((keys - moves) % 4 + 4) % 4);
    }

    template <typename K, int Side>
    void QuietLeafParent(int ply, const LazyMoves& moves) {
        const int child = ply + 1;
        const int childSide = engine.PlySide[child];
        const int hi = st.Hi[ply];
        const int lo0 = st.Lo[ply];
        const int best0 = st.Best[ply];
        const FastPly& parent = plies[ply];
        const Bits empty = moves.Empty;
        std::array<int16_t, 64> value;

        int tried = 0;        // leaves of the groups done, all searched
        int runMax = best0;   // best value so far
        Group holder;         // the first group holding runMax ...
        Bits holderBest = 0;  // ... and its moves of that value
        Group last;
        int examined = 0;
        Bits pending = moves.Pending;
        int pass = 1;
        while (pending) {
            Group group;
            group.Square = LowestSquare(pending);
            group.Pass = pass;
            group.Random = moves.Start;
            if (IsLone(rules, Side)) {
                if (pass == 2) group.Random += PieceDraws(rules, 1);
                if (pass == 2 || !rules.Capture) {
                    pending = 0;
                } else {
                    pass = 2;
                }
            } else {
                group.Random += static_cast<uint64_t>(examined) * PieceDraws(rules, 1);
                pending &= pending - 1;
                ++examined;
            }
            group.Targets = GroupTargets<K, Side>(rules, parent, group.Square, group.Pass, empty);
            if (!group.Targets) continue;
            // Any order first: a value reaching Hi means a cut-off in this
            // group, at the first such move of the group's own order. The lone
            // piece, the only piece of its side, is put in order first, so
            // that a cut-off costs no leaves beyond it.
            int groupMax;
            Bits groupBest;
            OrderedValues walk;
            if (IsLone(rules, Side)) {
                const int n = OrderGroup<K, Side>(parent, group, empty);
                walk = EvaluateInOrder(rules, parent, Side, childSide, scratch, n, hi,
                                       std::max(lo0, runMax), best0, 0, value);
                groupMax = walk.Max;
                groupBest = walk.Best;
            } else {
                const GroupValues values = EvaluateGroup(
                    rules, parent, Side, childSide, group.Square, group.Targets, hi, best0, value);
                groupMax = values.Max;
                groupBest = values.Best;
                if (values.Cuts) {
                    const int n = OrderGroup<K, Side>(parent, group, empty);
                    walk = EvaluateInOrder(rules, parent, Side, childSide, scratch, n, hi,
                                           std::max(lo0, runMax), best0, values.Evaluated, value);
                    // Only the group's last leaf can reach Hi before the walk.
                    if (!walk.CountsOfCut) walk.Counts = values.Counts;
                }
            }
            if (walk.Cut) {
                // It beats every move before it, which are all below Hi.
                const Move move = scratch.Entries[walk.Cut];
                const int16_t v = value[Sq(move.ToRow, move.ToCol)];
                const int tries = tried + walk.Cut;
                st.TryIndex[ply] = static_cast<int16_t>(tries);
                st.Lo[ply] = static_cast<int16_t>(walk.Lo);
                st.Best[ply] = v;
                st.Value[ply] = v;
                st.Value[child] = static_cast<int16_t>(-v);
                RecordQuietBest(ply, move);
                Counted(child, tries);
                engine.MoveCount = walk.Counts;
                deferred.Pending = false;
                return;
            }
            if (groupMax > runMax) {
                runMax = groupMax;
                holder = group;
                holderBest = groupBest;
            }
            tried += PopCount(group.Targets);
            last = group;
        }
        // No cut-off: every move was searched.
        st.TryIndex[ply] = static_cast<int16_t>(tried + 1);
        st.Lo[ply] = static_cast<int16_t>(std::max(lo0, runMax));
        st.Best[ply] = static_cast<int16_t>(runMax);
        st.Value[ply] = static_cast<int16_t>(runMax);
        if (runMax > best0) {
            // The first move of the best value, in the list's order.
            Move move{1, static_cast<int16_t>(RowOf(holder.Square)),
                      static_cast<int16_t>(ColOf(holder.Square)),
                      static_cast<int16_t>(RowOf(LowestSquare(holderBest))),
                      static_cast<int16_t>(ColOf(LowestSquare(holderBest)))};
            if (holderBest & (holderBest - 1)) {
                OrderGroup<K, Side>(parent, holder, empty, holderBest);
                move = scratch.Entries[1];
            }
            RecordQuietBest(ply, move);
        }
        Counted(child, tried);
        deferred.Pending = true;
        deferred.SidePending = {false, true, true};
        deferred.Parent = parent;
        deferred.Side = Side;
        deferred.LeafPly = child;
        deferred.Last = last;
    }

    void RecordQuietBest(int ply, const Move& move) {
        st.BestLine[ply] = move;
        if (ply == 1) {
            st.BestMove = move;
            st.BestScore = st.Best[1];
            if constexpr (!kQuiet) hooks.ShowBestLine(st);
        }
    }
    void Counted(int leafPly, int leaves) {
        st.Evals[leafPly] += leaves;
        st.Evals[0] += leaves;
        st.KeyCountdown = KeysAfter(st.KeyCountdown, leaves);
    }

    // MoveLoop's steps for quiet hooks above the leaves, the leaves made in
    // place and the node's figures kept in locals until the node is left.
    void OrderedLeafParent(int ply, int side, MoveList& list, LazyMoves& moves) {
        const int child = ply + 1;
        const int childSide = engine.PlySide[child];
        const int hi = st.Hi[ply];
        int lo = st.Lo[ply];
        int best = st.Best[ply];
        int keys = st.KeyCountdown;
        int value = 0;
        int childValue = 0;
        std::array<int16_t, 3> moveCount = engine.MoveCount;
        const FastPly& parent = plies[ply];
        const int count = list.Count;
        int index = 1;
        bool cut = false;
        for (; index <= count; ++index) {
            if (--keys < 0) keys = 3;  // CheckKeys of quiet hooks does nothing
            if (index > moves.Filled) moves.FillTo(rules, parent, side, index, list);
            FastPly pos = parent;
            MakeMoveFast(rules, pos, side, list.Entries[index]);
            childValue = LeafValue(rules, pos, childSide, moveCount);
            value = -childValue;
            if (value > best) {
                best = value;
                st.BestLine[ply] = list.Entries[index];
                if (ply == 1) {
                    st.BestMove = st.BestLine[1];
                    st.BestScore = static_cast<int16_t>(best);
                    if constexpr (!kQuiet) {
                        st.Best[1] = static_cast<int16_t>(best);
                        hooks.ShowBestLine(st);
                    }
                }
            }
            if (best >= hi) {
                value = best;
                cut = true;
                break;
            }
            if (best > lo) lo = best;
        }
        if (!cut) value = best;
        const int64_t evals = cut ? index : count;
        st.TryIndex[ply] = static_cast<int16_t>(index);
        st.Lo[ply] = static_cast<int16_t>(lo);
        st.Best[ply] = static_cast<int16_t>(best);
        st.Value[ply] = static_cast<int16_t>(value);
        st.Value[child] = static_cast<int16_t>(childValue);
        st.Evals[child] += evals;
        st.Evals[0] += evals;
        st.KeyCountdown = static_cast<int16_t>(keys);
        engine.MoveCount = moveCount;
        deferred.Pending = false;
    }

    void MoveLoop(int ply, int side, MoveList& list, LazyMoves& moves) {
        const bool childIsLeaf = ply + 1 > st.Depth;
        for (st.TryIndex[ply] = 1; st.TryIndex[ply] <= list.Count; ++st.TryIndex[ply]) {
            if (--st.KeyCountdown < 0) {
                st.KeyCountdown = 3;
                hooks.CheckKeys(st);
            }
            if (st.StopThink) return;
            if (st.TryIndex[ply] > moves.Filled) {
                moves.FillTo(rules, plies[ply], side, st.TryIndex[ply], list);
            }
            MakeTry(ply, side, list.Entries[st.TryIndex[ply]]);
            if (Trace()) hooks.ShowWindow(st, ply);
            if (childIsLeaf) {
                Leaf();
            } else {
                Interior();
            }
            st.Value[ply] = static_cast<int16_t>(-st.Value[ply + 1]);
            if (Trace()) {
                hooks.DimTry(ply);
                ShowGrid(ply, plies[ply]);
            }
            if (st.StopThink) return;
            if (st.Value[ply] > st.Best[ply]) {
                st.Best[ply] = st.Value[ply];
                RecordBest(ply, st.TryIndex[ply]);
            }
            if (Trace()) hooks.ShowStatus(st, ply);
            if (st.Best[ply] >= st.Hi[ply]) {
                st.Value[ply] = st.Best[ply];
                return;
            }
            if (st.Best[ply] > st.Lo[ply]) st.Lo[ply] = st.Best[ply];
        }
        st.Value[ply] = st.Best[ply];
    }
};

template <typename Hooks>
void SearchMoveFast(Engine& engine, SearchState& state, int maxDepth, Hooks& hooks) {
    const FastRules rules = MakeFastRules(engine.Rules);
    std::array<FastPly, kPlyCount> plies{};
    plies[0] = LoadFastPly(rules, engine.PlyBoard[0]);
    FastSearch<Hooks> search{engine, state, hooks, rules, plies, {}, {}};
    for (int depth = 1; depth <= maxDepth; ++depth) {
        state.Depth = static_cast<int16_t>(depth);
        for (int p = 0; p < kListCount; ++p) {
            state.BestLine[p].Kind = 0;
            state.Lo[p] = kLost;
            state.Hi[p] = kWon;
        }
        state.Ply = 0;
        plies[1] = plies[0];
        search.Interior();
        search.ResolveDeferred();
        if (Abs(state.Best[1]) == kWon) break;
    }
}

}  // namespace hj::fast

namespace hj {

// SearchMove with the fast search instantiated on the caller's own hooks, so
// that hooks defined inline (and final) cost no call at every node and leaf.
template <typename Hooks>
void SearchMoveWith(Engine& engine, SearchState& state, int level, Hooks& hooks) {
    if (!fast::Covers(engine, engine.PlyBoard[0])) {
        if constexpr (std::is_base_of_v<SearchHooks, Hooks>) {
            SearchMoveReference(engine, state, level, hooks);
        } else {
            SearchMoveReference(engine, state, level);
        }
        return;
    }
    state.MaxDepth = static_cast<int16_t>(MaxDepthFor(engine, level));
    hooks.ClearBestLine(state);
    state.Evals.fill(0);
    state.KeyCountdown = 0;
    hooks.FlushKeys();
    fast::SearchMoveFast(engine, state, state.MaxDepth, hooks);
}

}  // namespace hj
