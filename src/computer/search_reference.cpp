// The search written step by step on the 7 x 9 grids of the ply stack, with
// the rules' own legality test, generator and move making. It is the yardstick
// of the fast search and serves the boards that one does not cover. Its steps
// are labelled; the fast search carries the same labels.
#include <cassert>

#include "computer/evaluation.h"
#include "computer/search.h"
#include "rules/make_move.h"
#include "rules/moves.h"

namespace hj {

namespace {

struct ReferenceSearch {
    PlayState& play;
    SearchState& st;
    SearchHooks& hooks;

    bool Trace() const { return st.TraceWork > 0; }

    // The no-move rule: a side without moves gets a piece count of 1, which
    // loses the many side the game under rule set TWO.
    void SetMoveCount(int ply, int side, int count) {
        play.MoveCount[side] = static_cast<int16_t>(count);
        if (count == 0) play.PlyBoard[ply][0][HeaderCountCol(side)] = 1;
    }

    // A decided position below the root, tested before the node's moves are
    // generated as the game tests it after every move, with the cases that
    // need no move counts: +32767 or -32767 for the side to move, 0 while the
    // game goes on.
    int16_t DecidedValue(int ply) const {
        const int winner = DecidedWinner(play, ply);
        if (winner == 0) return 0;
        return winner == play.PlySide[ply] ? kWon : kLost;
    }

    // Step 7: a side that cannot move has lost, unless under rule set ONE its
    // goal row is full: then all its pieces are home and it has won. Below
    // the root the decided test has already taken that case.
    int16_t NoMoveValue(int ply) const {
        const RuleState& rules = play.Rules;
        const bool home = !rules.RuleTwo && GoalCount(play, play.PlySide[ply], ply) == rules.Cols;
        return home ? kWon : kLost;
    }

    // Step 8.5, RecordBest: the move, followed by its child's line, becomes
    // the ply's line; at the root also the best line and the best move.
    void RecordBest(int ply, int index) {
        const Move& move = play.MoveLists[ply].Entries[index];
        RecordLine(st, ply, st.Depth, move);
        if (ply == 1) {
            st.BestMove = move;
            st.BestScore = st.Best[1];
            hooks.ShowBestLine(st);
        }
    }

    // Step 8.2, MAKETRY: the listed move re-tested and made on the ply's board.
    void MakeTry(int ply, int index) {
        const Move& move = play.MoveLists[ply].Entries[index];
        const int side = play.PlySide[ply];
        const bool legal =
            IsLegalMove(play, ply, side, move.FromRow, move.FromCol, move.ToRow, move.ToCol);
        if (Trace()) hooks.ShowTry(play, st, ply, legal);
        if (legal) {
            MakeMove(play, ply, side, move);
            if (Trace()) {
                hooks.ShowPlyBoard(play, ply);
                if (st.TraceWork == 2) hooks.TracePause();
            }
        } else if (Trace()) {
            hooks.MakeTryProblem(play, st, ply);
        }
    }

    // Step 8.4, UndoTry: the ply's board copied back from its parent's.
    void UndoTry(int ply) {
        const Grid& before = play.PlyBoard[ply - 1];
        Grid& board = play.PlyBoard[ply];
        for (int r = 0; r <= play.Rules.Rows; ++r) {
            for (int c = 0; c <= play.Rules.Cols; ++c) board[r][c] = before[r][c];
        }
        if (Trace()) {
            hooks.DimTry(ply);
            hooks.ShowPlyBoard(play, ply);
        }
    }

    // Step 6. Leaf: both sides' move counts, the evaluation, the counter.
    void Leaf(int ply) {
        const int side = play.PlySide[ply];
        SetMoveCount(ply, side, CountMoves(play, ply, side));
        SetMoveCount(ply, Opponent(side), CountMoves(play, ply, Opponent(side)));
        st.Value[ply] = Evaluate(play, ply);
        ++st.Evals[ply];
        ++st.Evals[0];
        hooks.ShowEvals(st);
    }

    // Step 8. The move loop, in list order.
    void MoveLoop(int ply) {
        const MoveList& list = play.MoveLists[ply];
        for (st.TryIndex[ply] = 1; st.TryIndex[ply] <= list.Count; ++st.TryIndex[ply]) {
            // Step 8.1. The keyboard at the first move tried and every fourth;
            // a stop leaves the node.
            if (--st.KeyCountdown < 0) {
                st.KeyCountdown = 3;
                hooks.CheckKeys(st);
            }
            if (st.StopThink) return;
            // Step 8.2. MAKETRY.
            MakeTry(ply, st.TryIndex[ply]);
            if (Trace()) hooks.ShowWindow(st, ply);
            // Step 8.3. The child, its value seen from this side.
            Node();
            st.Value[ply] = static_cast<int16_t>(-st.Value[ply + 1]);
            // Step 8.4. UndoTry; after a stop the value is not used.
            UndoTry(ply);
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

    void Node() {
        // Step 5. Node entry: a stopped search returns at once; the trace
        // level is taken; the ply's board is its parent's copy.
        if (st.StopThink) return;
        st.TraceWork = hooks.TraceLevel();
        const int ply = ++st.Ply;
        assert(ply >= 1 && ply <= st.Depth + 1 && st.Depth <= kMaxDepth);
        CopyPly(play, ply);
        if (Trace()) hooks.ShowPlyBoard(play, ply);
        if (ply <= st.Depth) st.Line[ply][ply].Kind = 0;  // no line of its own yet
        if (ply > st.Depth) {
            Leaf(ply);
        } else if (const int16_t decided = ply > 1 ? DecidedValue(ply) : 0; decided != 0) {
            // Step 7, first: a decided interior node is worth its result and
            // counts no evaluation.
            st.Value[ply] = decided;
        } else {
            // Step 7. Interior node: the list, the window from the parent's,
            // the value of a side without moves.
            GenerateMoves(play, ply);
            const int count = play.MoveLists[ply].Count;
            assert(count >= 0 && count <= kMaxMoves);
            SetMoveCount(ply, play.PlySide[ply], count);
            st.Hi[ply] = static_cast<int16_t>(-st.Lo[ply - 1]);
            st.Lo[ply] = static_cast<int16_t>(-st.Hi[ply - 1]);
            assert(st.Lo[ply] < st.Hi[ply]);
            st.Best[ply] = kLost;
            if (count == 0) {
                st.Value[ply] = NoMoveValue(ply);
            } else {
                MoveLoop(ply);
            }
        }
        // Step 9. Leaving the node: back at the parent's ply.
        --st.Ply;
        if (Trace()) hooks.ShowPlyBoard(play, st.Ply);
    }
};

}  // namespace

void SearchMoveReference(PlayState& play, SearchState& state, int level, SearchHooks& hooks) {
    // Step 1. The depth limit.
    state.MaxDepth = static_cast<int16_t>(MaxDepthFor(play, level));
    // Step 2. Start of the search: best line cleared, counts zeroed,
    // typed-ahead keys discarded.
    hooks.ClearBestLine(state);
    state.Evals.fill(0);
    state.KeyCountdown = 0;
    hooks.FlushKeys();
    ReferenceSearch search{play, state, hooks};
    // Step 3. Iterative deepening, up to the limit or a decided value.
    for (int depth = 1; depth <= state.MaxDepth; ++depth) {
        state.Depth = static_cast<int16_t>(depth);
        // Step 4. One iteration: best line and windows reset, the root's
        // node entered.
        for (int p = 0; p < kListCount; ++p) {
            state.BestLine[p].Kind = 0;
            state.Lo[p] = kLost;
            state.Hi[p] = kWon;
        }
        state.Ply = 0;
        search.Node();
        if (Abs(state.Best[1]) == kWon) break;
    }
}

void SearchMoveReference(PlayState& play, SearchState& state, int level) {
    SearchHooks none;
    SearchMoveReference(play, state, level, none);
}

}  // namespace hj
