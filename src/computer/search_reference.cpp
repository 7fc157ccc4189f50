// The search written step by step on the 7 x 9 grids of the ply stack, with
// the rules' own legality test, generator and move making. It is the yardstick
// of the fast search and serves the boards that one does not cover.
#include "computer/evaluation.h"
#include "computer/search.h"
#include "rules/make_move.h"
#include "rules/moves.h"

namespace hj {

namespace {

struct ReferenceSearch {
    Engine& engine;
    SearchState& st;
    SearchHooks& hooks;

    bool Trace() const { return st.TraceWork > 0; }

    // The no-move rule: a side without moves gets a piece count of 1, which
    // loses the many side the game under rule set TWO.
    void SetMoveCount(int ply, int side, int count) {
        engine.MoveCount[side] = static_cast<int16_t>(count);
        if (count == 0) engine.PlyBoard[ply][0][HeaderCountCol(side)] = 1;
    }

    // A side that cannot move has lost, unless under rule set ONE its goal row
    // is full: then all its pieces are home and it has won.
    int16_t NoMoveValue(int ply) const {
        const RuleState& rules = engine.Rules;
        const bool home =
            !rules.RuleTwo && GoalCount(engine, engine.PlySide[ply], ply) == rules.Cols;
        return home ? kWon : kLost;
    }

    void RecordBest(int ply, int index) {
        st.BestLine[ply] = engine.MoveLists[ply].Entries[index];
        if (ply == 1) {
            st.BestMove = st.BestLine[1];
            st.BestScore = st.Best[1];
            hooks.ShowBestLine(st);
        }
    }

    void MakeTry(int ply, int index) {
        const Move& move = engine.MoveLists[ply].Entries[index];
        const int side = engine.PlySide[ply];
        const bool legal =
            IsLegalMove(engine, ply, side, move.FromRow, move.FromCol, move.ToRow, move.ToCol);
        if (Trace()) hooks.ShowTry(engine, st, ply, legal);
        if (legal) {
            MakeMove(engine, ply, side, move);
            if (Trace()) {
                hooks.ShowPlyBoard(engine, ply);
                if (st.TraceWork == 2) hooks.TracePause();
            }
        } else if (Trace()) {
            hooks.MakeTryProblem(engine, st, ply);
        }
    }

    void UndoTry(int ply) {
        const Grid& before = engine.PlyBoard[ply - 1];
        Grid& board = engine.PlyBoard[ply];
        for (int r = 0; r <= engine.Rules.Rows; ++r) {
            for (int c = 0; c <= engine.Rules.Cols; ++c) board[r][c] = before[r][c];
        }
        if (Trace()) {
            hooks.DimTry(ply);
            hooks.ShowPlyBoard(engine, ply);
        }
    }

    void Leaf(int ply) {
        const int side = engine.PlySide[ply];
        SetMoveCount(ply, side, CountMoves(engine, ply, side));
        SetMoveCount(ply, Opponent(side), CountMoves(engine, ply, Opponent(side)));
        st.Value[ply] = Evaluate(engine, ply);
        ++st.Evals[ply];
        ++st.Evals[0];
        hooks.ShowEvals(st);
    }

    void MoveLoop(int ply) {
        const MoveList& list = engine.MoveLists[ply];
        for (st.TryIndex[ply] = 1; st.TryIndex[ply] <= list.Count; ++st.TryIndex[ply]) {
            if (--st.KeyCountdown < 0) {
                st.KeyCountdown = 3;
                hooks.CheckKeys(st);
            }
            if (st.StopThink) return;
            MakeTry(ply, st.TryIndex[ply]);
            if (Trace()) hooks.ShowWindow(st, ply);
            Node();
            st.Value[ply] = static_cast<int16_t>(-st.Value[ply + 1]);
            UndoTry(ply);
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

    void Node() {
        if (st.StopThink) return;
        st.TraceWork = hooks.TraceLevel();
        const int ply = ++st.Ply;
        CopyPly(engine, ply);
        if (Trace()) hooks.ShowPlyBoard(engine, ply);
        if (ply > st.Depth) {
            Leaf(ply);
        } else {
            GenerateMoves(engine, ply);
            const int count = engine.MoveLists[ply].Count;
            SetMoveCount(ply, engine.PlySide[ply], count);
            st.Hi[ply] = static_cast<int16_t>(-st.Lo[ply - 1]);
            st.Lo[ply] = static_cast<int16_t>(-st.Hi[ply - 1]);
            st.Best[ply] = kLost;
            if (count == 0) {
                st.Value[ply] = NoMoveValue(ply);
            } else {
                MoveLoop(ply);
            }
        }
        --st.Ply;
        if (Trace()) hooks.ShowPlyBoard(engine, st.Ply);
    }
};

}  // namespace

void SearchMoveReference(Engine& engine, SearchState& state, int level, SearchHooks& hooks) {
    state.MaxDepth = static_cast<int16_t>(MaxDepthFor(engine, level));
    hooks.ClearBestLine(state);
    state.Evals.fill(0);
    state.KeyCountdown = 0;
    hooks.FlushKeys();
    ReferenceSearch search{engine, state, hooks};
    for (int depth = 1; depth <= state.MaxDepth; ++depth) {
        state.Depth = static_cast<int16_t>(depth);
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

void SearchMoveReference(Engine& engine, SearchState& state, int level) {
    SearchHooks none;
    SearchMoveReference(engine, state, level, none);
}

}  // namespace hj
