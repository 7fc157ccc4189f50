// The fast engine against the grid engine on random positions of every
// variant: counts, lists and their random draws, moves made, evaluations,
// perft and whole searches must agree exactly.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "computer/evaluation.h"
#include "computer/fast/fast_leaf.h"
#include "computer/fast/fast_moves.h"
#include "computer/fast/fast_setup.h"
#include "computer/perft.h"
#include "computer/search.h"
#include "random_cases.h"

namespace hj {
namespace {

using test::MakeRandomCase;
using test::RandomCase;

// Both engines get the same random position and the same random state, and what they produce is
// compared field by field. The tests go from the parts to the whole: counts, leaf values, move
// lists and single moves first, then perft, then complete searches with their displays recorded as
// text. When a later test fails, the earlier ones help to tell whether a building block or the
// search itself differs. The generators have fixed seeds, so a failing case comes back under the
// same number.
constexpr int kCases = 400;

TEST(FastVsReference, MovesEvaluationAndMoveMaking) {
    RandomGen gen;
    SeedRandom(gen, 77);
    for (int n = 0; n < kCases; ++n) {
        RandomCase c = MakeRandomCase(gen);
        PlayState& play = *c.Setup;
        SCOPED_TRACE(c.Name + " case " + std::to_string(n));
        // The fast functions are called directly below, so the case must be one that the fast
        // engine handles.
        ASSERT_TRUE(fast::Covers(play, play.PlyBoard[0]));
        const fast::FastRules rules = fast::MakeFastRules(play.Rules);
        const fast::FastPly ply = fast::LoadFastPly(rules, play.PlyBoard[0]);
        for (int side = WHITE; side <= BLACK; ++side) {
            const int count = CountMoves(play, 0, side);
            EXPECT_EQ(fast::CountMovesFast(rules, ply, side), count);
            // Evaluate works from MoveCount, so the grid counts of both sides are stored before
            // the second loop; the counts that the fast leaf makes for itself are compared with
            // them.
            play.MoveCount[side] = static_cast<int16_t>(count);
            if (count == 0) play.PlyBoard[0][0][HeaderCountCol(side)] = 1;
        }
        for (int side = WHITE; side <= BLACK; ++side) {
            play.PlySide[0] = static_cast<int16_t>(side);
            // The whole array is compared, including the entry that belongs to neither side, so it
            // starts at zero.
            std::array<int16_t, 3> counts{};
            EXPECT_EQ(fast::LeafValue(rules, ply, side, counts), Evaluate(play, 0));
            EXPECT_EQ(counts, play.MoveCount);
        }
        // The loops above changed the side to move and perhaps the header cells of ply 0, so the
        // position is loaded afresh before moves are generated.
        LoadPosition(play, c.Board, c.Side);

        // The same list in the same order, drawing the same numbers.
        RandomGen fastRandom = play.Random;
        MoveList fastList;
        fast::GenerateMovesFast(rules, ply, c.Side, fastRandom, fastList);
        GenerateMoves(play, 0);
        const MoveList& list = play.MoveLists[0];
        // Entries count from 1, and the lengths must agree before the loop reads both lists.
        ASSERT_EQ(fastList.Count, list.Count);
        for (int i = 1; i <= list.Count; ++i) ASSERT_EQ(fastList.Entries[i], list.Entries[i]) << i;
        EXPECT_EQ(fastRandom.State, play.Random.State);

        for (int i = 1; i <= list.Count; ++i) {
            // Ply 1 is copied again from ply 0 for each move, and child from ply, so moves do not
            // pile up on one another.
            CopyPly(play, 1);
            MakeMove(play, 1, c.Side, list.Entries[i]);
            fast::FastPly child = ply;
            fast::MakeMoveFast(rules, child, c.Side, list.Entries[i]);
            Grid stored{};
            // The fast result is turned back into a grid so that the comparison covers the full
            // board with its header cells, not just the pieces.
            fast::StoreFastPly(rules, child, play.PlyBoard[0], stored);
            ASSERT_EQ(stored, play.PlyBoard[1]) << "move " << i;
        }
    }
}

TEST(FastVsReference, Perft) {
    RandomGen gen;
    SeedRandom(gen, 78);
    for (int n = 0; n < 60; ++n) {
        RandomCase c = MakeRandomCase(gen);
        SCOPED_TRACE(c.Name);
        const int depth = c.Setup->Rules.PlainPieces ? 3 : 2;
        const int64_t expected = PerftReference(*c.Setup, depth);
        // The reference count has worked on this play state, so the position is loaded again
        // before the fast count.
        LoadPosition(*c.Setup, c.Board, c.Side);
        EXPECT_EQ(Perft(*c.Setup, depth), expected);
    }
}

// Records every hook call with what it shows, to compare the two searches'
// displays call for call.
class RecordingHooks : public SearchHooks {
  public:
    // A stopAfterChecks of 0 means no interruption, because the counter is raised before it is
    // compared and so starts at 1.
    RecordingHooks(int traceLevel, int stopAfterChecks)
        : traceLevel_(traceLevel), stopAfterChecks_(stopAfterChecks) {}
    std::vector<std::string> calls;

    int16_t TraceLevel() override { return static_cast<int16_t>(traceLevel_); }
    void FlushKeys() override { calls.push_back("flush"); }
    void ClearBestLine(const SearchState&) override { calls.push_back("clear"); }
    void CheckKeys(SearchState& st) override {
        // Recorded before the stop is raised, so the call that interrupts the search is part of
        // the record as well.
        calls.push_back("keys " + std::to_string(st.Ply));
        if (++checks_ == stopAfterChecks_) {
            st.StopThink = true;
            st.StopReason = StopCause::Escape;
        }
    }
    void ShowBestLine(const SearchState& st) override {
        std::ostringstream out;
        out << "best " << st.Best[1];
        // The line runs from ply 1 to Depth - 1: with a Depth of 3 two moves are written.
        for (int p = 1; p < st.Depth; ++p) out << " " << Text(st.BestLine[p]);
        calls.push_back(out.str());
    }
    void ShowEvals(const SearchState& st) override {
        // Without a trace this call leaves no record, so the two searches may then differ in how
        // often they make it.
        if (traceLevel_ > 0) calls.push_back("evals " + std::to_string(st.Evals[0]));
    }
    void ShowPlyBoard(const PlayState& play, int ply) override {
        std::ostringstream out;
        out << "board " << ply << ":";
        // Every cell is written, header cells included, so a board shown in a half-updated state
        // makes the records differ.
        for (const auto& row : play.PlyBoard[ply]) {
            for (Cell cell : row) out << " " << cell;
        }
        calls.push_back(out.str());
    }
    void ShowTry(const PlayState& play, const SearchState& st, int ply, bool legal) override {
        // The text reads ply, index/count, move and legality, such as "try 1 2/7 1:2333 T" for the
        // second of seven moves at ply 1.
        calls.push_back("try " + std::to_string(ply) + " " + std::to_string(st.TryIndex[ply]) +
                        "/" + std::to_string(play.MoveLists[ply].Count) + " " +
                        Text(play.MoveLists[ply].Entries[st.TryIndex[ply]]) +
                        (legal ? " T" : " F"));
    }
    void ShowWindow(const SearchState& st, int ply) override {
        calls.push_back("window " + std::to_string(st.Lo[ply]) + " " + std::to_string(st.Hi[ply]));
    }
    void TracePause() override { calls.push_back("pause"); }
    void MakeTryProblem(const PlayState&, const SearchState&, int ply) override {
        calls.push_back("problem " + std::to_string(ply));
    }
    void DimTry(int ply) override { calls.push_back("dim " + std::to_string(ply)); }
    void ShowStatus(const SearchState& st, int ply) override {
        calls.push_back("status " + std::to_string(ply) + " " + std::to_string(st.Value[ply]) +
                        " " + std::to_string(st.Best[ply]));
    }

  private:
    // Kind, then the from and to squares: "1:2333" is kind 1 from row 2, column 3 to row 3, column
    // 3.
    static std::string Text(const Move& m) {
        return std::to_string(m.Kind) + ":" + std::to_string(m.FromRow) +
               std::to_string(m.FromCol) + std::to_string(m.ToRow) + std::to_string(m.ToCol);
    }
    int traceLevel_;
    int stopAfterChecks_;
    int checks_ = 0;
};

struct SearchOutcome {
    SearchState State;
    std::array<int16_t, 3> MoveCount{};
    uint64_t RandomState = 0;
    std::vector<std::string> Calls;
};

enum class Kind { Reference, Fast, FastQuiet };

// Works on copies of the play state and board, so one case can be run several times from the same
// start. Seeding, loading and clearing all come before the search, because the random state,
// position and search state each affect what is compared.
SearchOutcome RunOne(const RandomCase& c, int level, uint64_t seed, Kind kind, int trace = 0,
                     int stopAfter = 0) {
    auto play = std::make_unique<PlayState>(*c.Setup);
    Position board = c.Board;
    SeedRandom(play->Random, seed);
    LoadPosition(*play, board, c.Side);
    SearchOutcome out;
    ClearSearch(out.State);
    RecordingHooks hooks(trace, stopAfter);
    switch (kind) {
        case Kind::Reference:
            SearchMoveReference(*play, out.State, level, hooks);
            break;
        case Kind::Fast:
            SearchMove(*play, out.State, level, hooks);
            break;
        case Kind::FastQuiet:
            // No hooks are passed, so this takes the search's path without a display; there is no
            // call record to compare.
            SearchMove(*play, out.State, level);
            hooks.calls.clear();
            break;
    }
    out.MoveCount = play->MoveCount;
    out.RandomState = play->Random.State;
    out.Calls = std::move(hooks.calls);
    return out;
}

void ExpectSame(const SearchOutcome& fast, const SearchOutcome& ref) {
    EXPECT_EQ(fast.State.BestMove, ref.State.BestMove);
    EXPECT_EQ(fast.State.BestScore, ref.State.BestScore);
    EXPECT_EQ(fast.State.Best, ref.State.Best);
    EXPECT_EQ(fast.State.Value, ref.State.Value);
    EXPECT_EQ(fast.State.Lo, ref.State.Lo);
    EXPECT_EQ(fast.State.Hi, ref.State.Hi);
    EXPECT_EQ(fast.State.TryIndex, ref.State.TryIndex);
    EXPECT_EQ(fast.State.BestLine, ref.State.BestLine);
    EXPECT_EQ(fast.State.Line, ref.State.Line);
    EXPECT_EQ(fast.State.Evals, ref.State.Evals);
    EXPECT_EQ(fast.State.Depth, ref.State.Depth);
    EXPECT_EQ(fast.State.MaxDepth, ref.State.MaxDepth);
    EXPECT_EQ(fast.State.StopThink, ref.State.StopThink);
    EXPECT_EQ(fast.State.KeyCountdown, ref.State.KeyCountdown);
    EXPECT_EQ(fast.MoveCount, ref.MoveCount);
    EXPECT_EQ(fast.RandomState, ref.RandomState);
    // The lengths are checked before the loop indexes both lists. The loop stops at the first
    // difference, since later calls would mostly differ as a result of it.
    ASSERT_EQ(fast.Calls.size(), ref.Calls.size());
    for (std::size_t i = 0; i < ref.Calls.size(); ++i) ASSERT_EQ(fast.Calls[i], ref.Calls[i]) << i;
}

TEST(FastVsReference, WholeSearches) {
    RandomGen gen;
    SeedRandom(gen, 79);
    int compared = 0;
    for (int n = 0; n < 160; ++n) {
        RandomCase c = MakeRandomCase(gen);
        // Deeper searches for a quarter of the cases, and none with a large
        // tree, keep the grid search's share of the test time small.
        const uint64_t seed = NextDraw(gen);
        // Every fourth case starts at level 3 or 2 and drops a level for as long as the quiet
        // search needs more than 2000 evaluations. The seed is the one used for the comparison, so
        // the size measured is the size of the tree compared.
        int level = n % 4 == 0 ? (c.Setup->Rules.PlainPieces ? 3 : 2) : 1;
        while (level > 1 && RunOne(c, level, seed, Kind::FastQuiet).State.Evals[0] > 2000) --level;
        const int64_t evals = RunOne(c, level, seed, Kind::FastQuiet).State.Evals[0];
        // At the level chosen, pieces other than plain ones are left out above 300 evaluations;
        // the counter below records how many cases remain.
        if (!c.Setup->Rules.PlainPieces && evals > 300) continue;
        ++compared;
        SCOPED_TRACE(c.Name + " level " + std::to_string(level));
        const SearchOutcome reference = RunOne(c, level, seed, Kind::Reference);
        ExpectSame(RunOne(c, level, seed, Kind::Fast), reference);
        SearchOutcome quiet = RunOne(c, level, seed, Kind::FastQuiet);
        // The quiet run has no calls of its own, so it borrows the reference's record. The call
        // checks then pass trivially and the other fields are still compared.
        quiet.Calls = reference.Calls;
        ExpectSame(quiet, reference);
    }
    // Guards against the skipping above leaving too few cases for the test to mean much.
    EXPECT_GT(compared, 100);
}

TEST(FastVsReference, TracedAndInterruptedSearches) {
    RandomGen gen;
    SeedRandom(gen, 80);
    for (int n = 0; n < 40; ++n) {
        RandomCase c = MakeRandomCase(gen);
        const int trace = RandomInt(gen, 3) - 1;
        // A value of 0 lets the search run to its end, so finished and interrupted searches are
        // both possible. The two engines get the same trace level and stop count, and must stop at
        // the same check with the same half-finished state.
        const int stopAfter = RandomInt(gen, 3) == 1 ? 0 : RandomInt(gen, 30);
        SCOPED_TRACE(c.Name + " trace " + std::to_string(trace) + " stop " +
                     std::to_string(stopAfter));
        ExpectSame(RunOne(c, 1, n, Kind::Fast, trace, stopAfter),
                   RunOne(c, 1, n, Kind::Reference, trace, stopAfter));
    }
}

}  // namespace
}  // namespace hj
