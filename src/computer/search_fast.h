#pragma once
// The search on the fast board: the same nodes in the same order as the grid
// search, with the same lists, values and evaluation counts. A child's
// position is made in the next ply's slot, so taking a move back costs
// nothing. The grids of the ply stack are written only for the trace display.
#include <array>

#include "computer/fast_eval.h"
#include "computer/fast_moves.h"
#include "computer/fast_setup.h"
#include "computer/search_hooks.h"
#include "computer/search_state.h"
#include "rules/moves.h"

namespace hj::fast {

template <typename Hooks>
struct FastSearch {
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
        engine.MoveCount[side] = static_cast<int16_t>(CountMovesFast(rules, pos, side));
        engine.MoveCount[Opponent(side)] =
            static_cast<int16_t>(CountMovesFast(rules, pos, Opponent(side)));
        st.Value[ply] = static_cast<int16_t>(EvaluateFast(rules, pos, side, engine.MoveCount));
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
        GenerateMovesFast(rules, plies[ply], side, engine.Random, list);
        engine.MoveCount[side] = list.Count;
        st.Hi[ply] = static_cast<int16_t>(-st.Lo[ply - 1]);
        st.Lo[ply] = static_cast<int16_t>(-st.Hi[ply - 1]);
        st.Best[ply] = kLost;
        if (list.Count == 0) {
            st.Value[ply] = kLost;  // a side that cannot move has lost
        } else {
            MoveLoop(ply, side, list);
        }
        Leave();
    }

    void MoveLoop(int ply, int side, const MoveList& list) {
        const bool childIsLeaf = ply + 1 > st.Depth;
        for (st.TryIndex[ply] = 1; st.TryIndex[ply] <= list.Count; ++st.TryIndex[ply]) {
            if (--st.KeyCountdown < 0) {
                st.KeyCountdown = 3;
                hooks.CheckKeys(st);
            }
            if (st.StopThink) return;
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
