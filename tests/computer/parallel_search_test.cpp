// The search on several threads against the search on one: on positions of
// every rule variant at levels 1 to 5, every iteration's root value must be
// the same, and the move chosen must be one of those of the best value (its
// subtree, searched alone to the same depth, must give that value).
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_suite.h"
#include "computer/fast/search_fast.h"
#include "computer/search.h"
#include "rules/make_move.h"
#include "rules/moves.h"

namespace hj {
namespace {

#if defined(HOPJIG_SANITIZE_BUILD) || defined(HOPJIG_TSAN_BUILD)
constexpr int kPositionsPerVariant = 8;
#else
constexpr int kPositionsPerVariant = 36;
#endif

struct Case {
    Variant Rules;
    std::string Name;
};

// Every rule set and piece kind, with and without captures under rule TWO.
std::vector<Case> Variants() {
    std::vector<Case> cases;
    for (const bool two : {false, true}) {
        for (const int kind : {0, 1, 2}) {
            for (const bool capture : {false, true}) {
                if (!two && capture) continue;
                Variant v;
                v.RuleTwo = two;
                v.Rook = kind == 1;
                v.Queen = kind == 2;
                v.Capture = capture;
                const char* kinds[] = {"plain", "rook", "queen"};
                cases.push_back({v, std::string(two ? "two-" : "one-") + kinds[kind] +
                                        (capture ? "-capture" : "")});
            }
        }
    }
    return cases;
}

SearchState Search(const PlayState& setup, const Position& board, int side, int level, int threads,
                   uint64_t seed) {
    auto play = std::make_unique<PlayState>(setup);
    Position position = board;
    SeedRandom(play->Random, seed);
    SearchState state;
    ClearSearch(state);
    state.Threads = threads;
    LoadPosition(*play, position, side);
    SearchMove(*play, state, level);
    return state;
}

// The value of `move` at the root, searched to `depth` with the full window:
// the one-thread search of its subtree alone.
int MoveValue(const PlayState& setup, const Position& board, int side, const Move& move,
              int depth) {
    auto play = std::make_unique<PlayState>(setup);
    Position position = board;
    LoadPosition(*play, position, side);
    const fast::FastRules rules = fast::MakeFastRules(play->Rules);
    std::array<fast::FastPly, kPlyCount> plies{};
    plies[1] = fast::LoadFastPly(rules, play->PlyBoard[0]);
    plies[2] = plies[1];
    fast::MakeMoveFast(rules, plies[2], side, move);
    SearchState st;
    NullSearchHooks hooks;
    fast::FastSearch<NullSearchHooks> search{*play, st, hooks, rules, plies, {}};
    st.Depth = static_cast<int16_t>(depth);
    st.Lo[1] = kLost;
    st.Hi[1] = kWon;
    st.Ply = 1;
    if (depth >= 2) {
        search.Interior();
    } else {
        search.Leaf();
    }
    return -st.Value[2];
}

TEST(ParallelSearch, SameValuesAndAnEquallyGoodMove) {
    const int all = HardwareThreads();
    RandomGen gen;
    SeedRandom(gen, 1818);
    int compared = 0;
    for (const Case& variant : Variants()) {
        for (int n = 0; n < kPositionsPerVariant; ++n) {
            Variant v = variant.Rules;
            // Boards up to 5 x 6, so that level 5 stays quick.
            v.Rows = 3 + RandomInt(gen, 2);
            v.Cols = 3 + RandomInt(gen, 3);
            Position board{};
            PlayState setup = NewGameEngine(v, board);
            int side = RandomInt(gen, 2);
            // Random play from the opening.
            const int plies = RandomInt(gen, 16) - 1;
            {
                auto play = std::make_unique<PlayState>(setup);
                SeedRandom(play->Random, 1000 + n);
                for (int i = 0; i < plies; ++i) {
                    PreparePlies(*play, board, side);
                    GenerateMoves(*play, 1);
                    const MoveList& list = play->MoveLists[1];
                    if (list.Count == 0) break;
                    MakeMove(*play, 1, side, list.Entries[RandomInt(gen, list.Count)]);
                    board = play->PlyBoard[1];
                    side = Opponent(side);
                }
            }
            const int level = 1 + n % 5;
            const uint64_t seed = 7 + n;
            SCOPED_TRACE(variant.Name + " " + std::to_string(v.Rows) + "x" +
                         std::to_string(v.Cols) + " case " + std::to_string(n) + " level " +
                         std::to_string(level));
            const SearchState one = Search(setup, board, side, level, 1, seed);
            for (const int threads : {2, 4, all}) {
                SCOPED_TRACE("threads " + std::to_string(threads));
                const SearchState many = Search(setup, board, side, level, threads, seed + 1);
                ASSERT_EQ(many.Depth, one.Depth);
                for (int d = 1; d <= one.Depth; ++d) {
                    EXPECT_EQ(many.IterationBest[d], one.IterationBest[d]) << "depth " << d;
                }
                EXPECT_EQ(many.Best[1], one.Best[1]);
                EXPECT_EQ(many.BestScore, one.BestScore);
                ASSERT_EQ(many.BestMove.Kind, one.BestMove.Kind);
                if (many.BestMove.Kind == 1 && !(many.BestMove == one.BestMove)) {
                    EXPECT_EQ(MoveValue(setup, board, side, many.BestMove, one.Depth), one.Best[1]);
                }
                EXPECT_EQ(many.Evals[0] > 0, one.Evals[0] > 0);
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 0);
}

// The one-queen-5x6 opening (seconds at level 9) searched on four threads
// with the given hooks, level and seed.
SearchState SearchOneQueen5x6(SearchHooks& hooks, int level, uint64_t seed) {
    const BenchPosition position = TargetOpenings()[2];
    auto play = std::make_unique<PlayState>(position.Setup);
    Position board = position.Board;
    SeedRandom(play->Random, seed);
    SearchState state;
    ClearSearch(state);
    state.Threads = 4;
    LoadPosition(*play, board, position.SideToMove);
    SearchMove(*play, state, level, hooks);
    return state;
}

// A stop from the keyboard check of the game's thread ends a search on
// several threads with the best move found so far.
class StopAfterPolls : public SearchHooks {
  public:
    explicit StopAfterPolls(int polls) : polls_(polls) {}
    void PollKeys(SearchState& state) override {
        if (--polls_ <= 0) {
            state.StopThink = true;
            state.StopReason = StopCause::PlayBestMove;
        }
    }
    int BestLinesShown = 0;
    void ShowBestLine(const SearchState&) override { ++BestLinesShown; }

  private:
    int polls_;
};

TEST(ParallelSearch, StopsAtTheGameThreadsKeyboardCheck) {
    StopAfterPolls hooks(3);
    const SearchState state = SearchOneQueen5x6(hooks, 9, 3);
    EXPECT_TRUE(state.StopThink);
    EXPECT_EQ(state.StopReason, StopCause::PlayBestMove);
    EXPECT_LT(state.Depth, 10);
    EXPECT_EQ(state.BestMove.Kind, 1);
    EXPECT_GT(hooks.BestLinesShown, 0);
}

// While the game's thread is away in its keyboard check (a question, the help,
// the quit box), the helpers wait instead of searching on: the process uses
// next to no processor time until the check returns.
class AwayInACheck : public SearchHooks {
  public:
    void PollKeys(SearchState& state) override {
        ++polls_;
        if (polls_ == kAwayAt) {
            const double before = ProcessSeconds();
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            UsedWhileAway = ProcessSeconds() - before;
        } else if (polls_ > kAwayAt) {
            state.StopThink = true;
            state.StopReason = StopCause::PlayBestMove;
        }
    }
    double UsedWhileAway = -1;

  private:
    // Deep in the search (a check every few ms), where every helper has work.
    static constexpr int kAwayAt = 500;
    static double ProcessSeconds() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }
    int polls_ = 0;
};

TEST(ParallelSearch, HelpersWaitWhileTheGameThreadIsInItsKeyboardCheck) {
    AwayInACheck hooks;
    const SearchState state = SearchOneQueen5x6(hooks, 9, 3);
    ASSERT_GE(hooks.UsedWhileAway, 0);
    // Four searching helpers would use about 1.6 s in the 0.4 s away.
    EXPECT_LT(hooks.UsedWhileAway, 0.2);
    EXPECT_EQ(state.BestMove.Kind, 1);
}

// The trace turned on during a parallel iteration: that iteration is searched
// again on the game's thread, traced, and the values stay those of one thread.
class TraceAfterPolls : public SearchHooks {
  public:
    explicit TraceAfterPolls(int polls) : polls_(polls) {}
    int16_t TraceLevel() override { return polls_ <= 0 ? 1 : 0; }
    void PollKeys(SearchState&) override { --polls_; }
    void ShowPlyBoard(const PlayState&, int) override { ++BoardsShown; }
    int BoardsShown = 0;

  private:
    int polls_;
};

TEST(ParallelSearch, TheTraceTurnedOnSearchesOnTheGameThread) {
    const std::vector<BenchPosition> suite = TargetOpenings();
    const BenchPosition& position = suite[2];  // one-queen-5x6
    const SearchState one = Search(position.Setup, position.Board, position.SideToMove, 4, 1, 5);
    TraceAfterPolls hooks(2);
    const SearchState state = SearchOneQueen5x6(hooks, 4, 6);
    EXPECT_GT(hooks.BoardsShown, 0);
    EXPECT_FALSE(state.StopThink);
    ASSERT_EQ(state.Depth, one.Depth);
    for (int d = 1; d <= one.Depth; ++d) EXPECT_EQ(state.IterationBest[d], one.IterationBest[d]);
}

}  // namespace
}  // namespace hj
