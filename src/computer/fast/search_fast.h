#pragma once
// The search on the fast board: the same nodes in the same order as the grid
// search, with the same lists, values and evaluation counts. A child's
// position is made in the next ply's slot, so taking a move back costs
// nothing. The grids of the ply stack are written only for the trace display.
// Each block carries the label of the reference search's step it reproduces.
#include <array>
#include <cassert>
#include <type_traits>

#include "computer/fast/fast_leaf.h"
#include "computer/fast/fast_leaf_parent.h"
#include "computer/fast/fast_moves.h"
#include "computer/fast/fast_setup.h"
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

    PlayState& play;
    SearchState& st;
    Hooks& hooks;
    const FastRules& rules;
    std::array<FastPly, kPlyCount>& plies;  // plies[p]: the position of ply p's node
    LeafParentSearch leafParents;
    // The leaf parent search of the rules' kernel for each side to move.
    std::array<LeafParentFunction, 3> leafParentOf{nullptr, LeafParentFunctionOf(rules, WHITE),
                                                   LeafParentFunctionOf(rules, BLACK)};

    bool Trace() const { return st.TraceWork > 0; }
    void ShowGrid(int gridPly, const FastPly& ply) {
        StoreFastPly(rules, ply, play.PlyBoard[0], play.PlyBoard[gridPly]);
        hooks.ShowPlyBoard(play, gridPly);
    }

    // Both sides' pieces on squares of the board, never on the same square.
    bool SquaresValid(const FastPly& pos) const {
        return (pos.Men[WHITE] & pos.Men[BLACK]) == 0 &&
               ((pos.Men[WHITE] | pos.Men[BLACK]) & ~rules.Board) == 0;
    }

    // Step 5. Node entry: a stopped search returns at once; the trace level is
    // taken. The ply's position is already in its slot.
    bool Enter() {
        if (st.StopThink) return false;
        st.TraceWork = hooks.TraceLevel();
        const int ply = ++st.Ply;
        assert(ply >= 1 && ply <= st.Depth + 1 && st.Depth <= kMaxDepth);
        assert(SquaresValid(plies[ply]));
        if (Trace()) ShowGrid(ply, plies[ply]);
        return true;
    }
    // Step 9. Leaving the node: back at the parent's ply.
    void Leave() {
        const int ply = --st.Ply;
        if (Trace() && ply > 0) {
            ShowGrid(ply, plies[ply + 1]);
        } else if (Trace()) {
            hooks.ShowPlyBoard(play, 0);
        }
    }

    // Step 6. Leaf: both sides' move counts, the evaluation, the counter.
    void Leaf() {
        if (!Enter()) return;
        const int ply = st.Ply;
        const FastPly& pos = plies[ply];
        const int side = play.PlySide[ply];
        st.Value[ply] = static_cast<int16_t>(LeafValue(rules, pos, side, play.MoveCount));
        ++st.Evals[ply];
        ++st.Evals[0];
        hooks.ShowEvals(st);
        Leave();
    }

    // Step 8.5, RecordBest.
    void RecordBest(int ply, int index) {
        const Move& move = play.MoveLists[ply].Entries[index];
        RecordLine(st, ply, st.Depth, move);
        if (ply == 1) {
            st.BestMove = move;
            st.BestScore = st.Best[1];
            hooks.ShowBestLine(st);
        }
    }

    // Step 8.2, MAKETRY: the move is made into the next ply's slot, so that
    // step 8.4 costs nothing. Listed moves are legal by construction; the
    // re-test runs only for the trace line.
    void MakeTry(int ply, int side, const Move& move) {
        bool legal = true;
        if (Trace()) {
            StoreFastPly(rules, plies[ply], play.PlyBoard[0], play.PlyBoard[ply]);
            legal =
                IsLegalMove(play, ply, side, move.FromRow, move.FromCol, move.ToRow, move.ToCol);
            hooks.ShowTry(play, st, ply, legal);
        }
        plies[ply + 1] = plies[ply];
        if (legal) {
            MakeMoveFast(rules, plies[ply + 1], side, move);
            if (Trace()) {
                ShowGrid(ply, plies[ply + 1]);
                if (st.TraceWork == 2) hooks.TracePause();
            }
        } else if (Trace()) {
            hooks.MakeTryProblem(play, st, ply);
        }
    }

    // An interior node: steps 5, 7, 8 and 9.
    void Interior() {
        if (!Enter()) return;
        SearchInterior(st.Ply);
        Leave();
    }

    // Step 7. Interior node: the list, the window from the parent's, the value
    // of a side without moves; then step 8 in one of its forms.
    void SearchInterior(int ply) {
        const int side = play.PlySide[ply];
        st.Line[ply][ply].Kind = 0;  // no line of its own yet
        // Step 7, first: below the root a decided node is worth its result
        // and counts no evaluation.
        if (ply > 1) {
            if (const int winner = DecidedWinner(rules, plies[ply]); winner != 0) {
                st.Value[ply] = winner == side ? kWon : kLost;
                return;
            }
        }
        MoveList& list = play.MoveLists[ply];
        LazyMoves moves;
        const int count = moves.Begin(rules, plies[ply], side, play.Random, list);
        // More than 300 moves (never on a real board) need the whole list for
        // the list's cap.
        if (count >= kMaxMoves) {
            RandomGen random{moves.Start};
            GenerateMovesFast(rules, plies[ply], side, random, list);
            moves.Filled = list.Count;
        }
        assert(list.Count >= 0 && list.Count <= kMaxMoves);
        play.MoveCount[side] = list.Count;
        leafParents.MoveCountWritten(side);
        st.Hi[ply] = static_cast<int16_t>(-st.Lo[ply - 1]);
        st.Lo[ply] = static_cast<int16_t>(-st.Hi[ply - 1]);
        assert(st.Lo[ply] < st.Hi[ply]);
        st.Best[ply] = kLost;
        if (list.Count == 0) {
            st.Value[ply] = GoalRowFull(rules, plies[ply], side) ? kWon : kLost;
            return;
        }
        const bool childIsLeaf = ply + 1 > st.Depth;
        if (!kQuietLeaves || !childIsLeaf || (!kQuiet && Trace())) {
            MoveLoop(ply, side, list, moves);
            return;
        }
        // Above the leaves with quiet hooks: step 8.1's keyboard check is made
        // once for the node, when one falls among its moves.
        if constexpr (!kQuiet) {
            if (QuietNodeStopped(list.Count)) return;
        }
        if (count >= kMaxMoves) {
            OrderedLeafParent(ply, side, list, moves);
            return;
        }
        QuietLeafParent(ply, side, moves);
    }

    // Step 8 above the leaves for quiet hooks, the leaves evaluated piece by
    // piece (fast_leaf_parent.h); the node's figures are those the move loop
    // would leave.
    void QuietLeafParent(int ply, int side, const LazyMoves& moves) {
        const int leafPly = ply + 1;
        const LeafParentOutcome outcome =
            leafParentOf[side](leafParents, rules, plies[ply], play.PlySide[leafPly], leafPly,
                               moves, st.Lo[ply], st.Hi[ply], st.Best[ply]);
        st.TryIndex[ply] = static_cast<int16_t>(outcome.TryIndex);
        st.Lo[ply] = static_cast<int16_t>(outcome.Lo);
        st.Best[ply] = static_cast<int16_t>(outcome.Best);
        st.Value[ply] = static_cast<int16_t>(outcome.Best);
        if (outcome.CutOff) st.Value[leafPly] = static_cast<int16_t>(-outcome.Best);
        if (outcome.NewBest) RecordQuietBest(ply, MoveOf(outcome.BestFrom, outcome.BestTo));
        Counted(leafPly, outcome.Leaves);
        if (outcome.CutOff) play.MoveCount = outcome.CutLeafMoveCounts;
    }

    // The one keyboard check of a quiet node above the leaves, made when one
    // falls among its moves; true when it stopped the search.
    bool QuietNodeStopped(int moves) {
        if (st.KeyCountdown - moves >= 0) return false;
        hooks.CheckKeys(st);
        return st.StopThink;
    }

    // Step 8.1's countdown after `moves` moves tried.
    static int16_t KeysAfter(int keys, int moves) {
        return static_cast<int16_t>(((keys - moves) % 4 + 4) % 4);
    }

    // Step 8.5's RecordBest for a move known without its list place.
    void RecordQuietBest(int ply, const Move& move) {
        RecordLine(st, ply, st.Depth, move);
        if (ply == 1) {
            st.BestMove = move;
            st.BestScore = st.Best[1];
            if constexpr (!kQuiet) hooks.ShowBestLine(st);
        }
    }
    // Step 6's counts for `leaves` leaves made without entering them.
    void Counted(int leafPly, int64_t leaves) {
        st.Evals[leafPly] += leaves;
        st.Evals[0] += leaves;
        st.KeyCountdown = KeysAfter(st.KeyCountdown, static_cast<int>(leaves));
    }

    // Step 8 above the leaves for quiet hooks in list order, the leaves made in
    // place and the node's figures kept in locals until the node is left.
    void OrderedLeafParent(int ply, int side, MoveList& list, LazyMoves& moves) {
        const int child = ply + 1;
        const int childSide = play.PlySide[child];
        const int hi = st.Hi[ply];
        int lo = st.Lo[ply];
        int best = st.Best[ply];
        int keys = st.KeyCountdown;
        int value = 0;
        int childValue = 0;
        std::array<int16_t, 3> moveCount = play.MoveCount;
        const FastPly& parent = plies[ply];
        const int count = list.Count;
        int index = 1;
        bool cut = false;
        for (; index <= count; ++index) {
            // Step 8.1: CheckKeys of quiet hooks does nothing.
            if (--keys < 0) keys = 3;
            // Steps 8.2, 8.3 and 6: the leaf made and evaluated in place.
            if (index > moves.Filled) moves.FillTo(rules, parent, side, index, list);
            FastPly pos = parent;
            MakeMoveFast(rules, pos, side, list.Entries[index]);
            childValue = LeafValue(rules, pos, childSide, moveCount);
            value = -childValue;
            // Step 8.5.
            if (value > best) {
                best = value;
                RecordLine(st, ply, st.Depth, list.Entries[index]);
                if (ply == 1) {
                    st.BestMove = list.Entries[index];
                    st.BestScore = static_cast<int16_t>(best);
                    if constexpr (!kQuiet) {
                        st.Best[1] = static_cast<int16_t>(best);
                        hooks.ShowBestLine(st);
                    }
                }
            }
            // Step 8.6.
            if (best >= hi) {
                value = best;
                cut = true;
                break;
            }
            if (best > lo) lo = best;
        }
        // Step 8.7.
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
        play.MoveCount = moveCount;
        leafParents.LastLeafOverwritten();
    }

    // Step 8. The move loop, in list order.
    void MoveLoop(int ply, int side, MoveList& list, LazyMoves& moves) {
        const bool childIsLeaf = ply + 1 > st.Depth;
        for (st.TryIndex[ply] = 1; st.TryIndex[ply] <= list.Count; ++st.TryIndex[ply]) {
            assert(st.TryIndex[ply] <= kMaxMoves);
            // Step 8.1. The keyboard at the first move tried and every fourth;
            // a stop leaves the node.
            if (--st.KeyCountdown < 0) {
                st.KeyCountdown = 3;
                hooks.CheckKeys(st);
            }
            if (st.StopThink) return;
            // Step 8.2. MAKETRY, the list generated up to the move.
            if (st.TryIndex[ply] > moves.Filled) {
                moves.FillTo(rules, plies[ply], side, st.TryIndex[ply], list);
            }
            MakeTry(ply, side, list.Entries[st.TryIndex[ply]]);
            if (Trace()) hooks.ShowWindow(st, ply);
            // Step 8.3. The child, its value seen from this side.
            if (childIsLeaf) {
                Leaf();
            } else {
                Interior();
            }
            st.Value[ply] = static_cast<int16_t>(-st.Value[ply + 1]);
            // Step 8.4. UndoTry: this ply's slot was never changed, so only the
            // trace shows it again; after a stop the value is not used.
            if (Trace()) {
                hooks.DimTry(ply);
                ShowGrid(ply, plies[ply]);
            }
            if (st.StopThink) return;
            // Step 8.5. A strictly better value is recorded.
            if (st.Value[ply] > st.Best[ply]) {
                st.Best[ply] = st.Value[ply];
                RecordBest(ply, st.TryIndex[ply]);
            }
            if (Trace()) hooks.ShowStatus(st, ply);
            // Step 8.6. Cut-off at Hi, else Lo raised to the best.
            if (st.Best[ply] >= st.Hi[ply]) {
                st.Value[ply] = st.Best[ply];
                return;
            }
            if (st.Best[ply] > st.Lo[ply]) st.Lo[ply] = st.Best[ply];
        }
        // Step 8.7. After the last move the node's value is its best.
        st.Value[ply] = st.Best[ply];
    }
};

// The start of an iteration of `depth` plies: best line and windows reset.
inline void StartIteration(SearchState& state, int depth) {
    state.Depth = static_cast<int16_t>(depth);
    for (int p = 0; p < kListCount; ++p) {
        state.BestLine[p].Kind = 0;
        state.Lo[p] = kLost;
        state.Hi[p] = kWon;
    }
}

template <typename Hooks>
void SearchMoveFast(PlayState& play, SearchState& state, int maxDepth, Hooks& hooks) {
    const FastRules rules = MakeFastRules(play.Rules);
    std::array<FastPly, kPlyCount> plies{};
    plies[0] = LoadFastPly(rules, play.PlyBoard[0]);
    FastSearch<Hooks> search{play, state, hooks, rules, plies, {}};
    // Step 3. Iterative deepening, up to the limit or a decided value.
    for (int depth = 1; depth <= maxDepth; ++depth) {
        // Step 4. One iteration: best line and windows reset, the root's node
        // entered.
        StartIteration(state, depth);
        state.Ply = 0;
        plies[1] = plies[0];
        search.Interior();
        search.leafParents.ResolveLastLeaf(rules, play.PlySide, state.Value, play.MoveCount);
        state.IterationBest[depth] = state.Best[1];
        if (Abs(state.Best[1]) == kWon) break;
    }
}

}  // namespace hj::fast
