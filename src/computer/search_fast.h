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
#include "computer/search_hooks.h"
#include "computer/search_state.h"
#include "rules/moves.h"

namespace hj::fast {

template <typename Hooks>
struct FastSearch {
    // Hooks that show nothing and never stop the search.
    static constexpr bool kQuiet = std::is_same_v<Hooks, NullSearchHooks>;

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
        st.Hi[ply] = static_cast<int16_t>(-st.Lo[ply - 1]);
        st.Lo[ply] = static_cast<int16_t>(-st.Hi[ply - 1]);
        st.Best[ply] = kLost;
        if (list.Count == 0) {
            st.Value[ply] = kLost;  // a side that cannot move has lost
        } else {
            if constexpr (kQuiet) {
                if (ply + 1 > st.Depth) {
                    QuietLeafParent(ply, side, list, moves);
                } else {
                    MoveLoop(ply, side, list, moves);
                }
            } else {
                MoveLoop(ply, side, list, moves);
            }
        }
        Leave();
    }

    // The node just above the leaves, where most of the time goes, for quiet
    // hooks: MoveLoop's steps with the leaves made in place and the node's
    // figures kept in locals, stored when the node is left.
    void QuietLeafParent(int ply, int side, MoveList& list, LazyMoves& moves) {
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
    FastSearch<Hooks> search{engine, state, hooks, rules, plies};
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
        if (Abs(state.Best[1]) == kWon) break;
    }
}

}  // namespace hj::fast
