// Micro-benchmarks of the engine: move generation, leaf evaluation and a
// fixed-depth search, over the bench suite's positions.
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "bench_suite.h"
#include "computer/fast/fast_leaf.h"
#include "computer/fast/fast_moves.h"
#include "computer/fast/fast_setup.h"
#include "computer/search.h"
#include "rules/make_move.h"
#include "rules/moves.h"

namespace hj {
namespace {

// Built on the first call, which comes from SetNames while the benchmarks are registered, before
// main runs; later calls share the same vector, so an index means the same position throughout.
const std::vector<BenchPosition>& Suite() {
    static const std::vector<BenchPosition> suite = BenchSuite();
    return suite;
}

// Adds one run per position with its index as the argument. The benchmarks read it back through
// state.range(0) and show the position's name as the label.
void SetNames(benchmark::internal::Benchmark* bench) {
    for (int i = 0; i < static_cast<int>(Suite().size()); ++i) bench->Arg(i);
}

struct Loaded {
    std::unique_ptr<PlayState> play;
    Position board;
};
// Puts the position at ply 0, where the benchmarks read PlyBoard[0] and PlySide[0]. The seed is
// fixed so that each run starts from the same random state.
Loaded Load(int index) {
    const BenchPosition& position = Suite()[index];
    Loaded loaded{std::make_unique<PlayState>(position.Setup), position.Board};
    SeedRandom(loaded.play->Random, 1);
    LoadPosition(*loaded.play, loaded.board, position.SideToMove);
    return loaded;
}

// The ordered generator of interior nodes, on the fast board.
void BM_GenerateMoves(benchmark::State& state) {
    Loaded loaded = Load(static_cast<int>(state.range(0)));
    PlayState& play = *loaded.play;
    const fast::FastRules rules = fast::MakeFastRules(play.Rules);
    // The conversion from the grids is done once, ahead of the loop, so it stays out of the
    // measured time.
    const fast::FastPly ply = fast::LoadFastPly(rules, play.PlyBoard[0]);
    for (auto _ : state) {
        fast::GenerateMovesFast(rules, ply, play.PlySide[0], play.Random, play.MoveLists[1]);
        // Using the count keeps the compiler from dropping a generation whose result nobody reads.
        benchmark::DoNotOptimize(play.MoveLists[1].Count);
    }
    state.SetLabel(Suite()[state.range(0)].Name);
}
BENCHMARK(BM_GenerateMoves)->Apply(SetNames);

// The rules' generator on the grids, for comparison.
void BM_GenerateMovesGrid(benchmark::State& state) {
    Loaded loaded = Load(static_cast<int>(state.range(0)));
    PlayState& play = *loaded.play;
    for (auto _ : state) {
        // Works on the grids of ply 0 directly, so unlike the fast benchmark it needs no converted
        // rules or ply.
        GenerateMoves(play, 0);
        benchmark::DoNotOptimize(play.MoveLists[0].Count);
    }
    state.SetLabel(Suite()[state.range(0)].Name);
}
BENCHMARK(BM_GenerateMovesGrid)->Apply(SetNames);

// A leaf: both sides' move counts and Evaluate.
void BM_Evaluate(benchmark::State& state) {
    Loaded loaded = Load(static_cast<int>(state.range(0)));
    PlayState& play = *loaded.play;
    const fast::FastRules rules = fast::MakeFastRules(play.Rules);
    const fast::FastPly ply = fast::LoadFastPly(rules, play.PlyBoard[0]);
    for (auto _ : state) {
        benchmark::DoNotOptimize(fast::LeafValue(rules, ply, play.PlySide[0], play.MoveCount));
    }
    state.SetLabel(Suite()[state.range(0)].Name);
}
BENCHMARK(BM_Evaluate)->Apply(SetNames);

// The leaves of a node above the leaves, evaluated a piece's moves at a time
// as the search does (EvaluateGroup); items are leaves.
void BM_EvaluateSiblings(benchmark::State& state) {
    Loaded loaded = Load(static_cast<int>(state.range(0)));
    PlayState& play = *loaded.play;
    const fast::FastRules rules = fast::MakeFastRules(play.Rules);
    const fast::FastPly ply = fast::LoadFastPly(rules, play.PlyBoard[0]);
    const int side = play.PlySide[0];
    const fast::Bits empty = fast::EmptySquares(rules, ply);
    std::vector<std::pair<int, fast::Bits>> groups;
    // rest &= rest - 1 clears the lowest set bit, so pieces come in rising square order: bits 1100
    // give square 2, then 1000 gives square 3, then the loop ends.
    for (fast::Bits rest = fast::ExaminedPieces(rules, ply, side); rest; rest &= rest - 1) {
        const int sq = fast::LowestSquare(rest);
        // The kernel object only carries its type. The side is a template argument of
        // GroupTargets, so the run-time side has to be turned into a constant by the two branches.
        const fast::Bits targets = fast::WithKernel(rules, [&](auto kernel) {
            using K = decltype(kernel);
            return side == WHITE ? fast::GroupTargets<K, WHITE>(rules, ply, sq, 1, empty)
                                 : fast::GroupTargets<K, BLACK>(rules, ply, sq, 1, empty);
        });
        // Pieces without a target are left out, so the timed loop never evaluates an empty group.
        if (targets) groups.emplace_back(sq, targets);
    }
    std::array<int16_t, 64> values{};
    int64_t evaluated = 0;
    for (auto _ : state) {
        for (const auto& [sq, targets] : groups) {
            const fast::GroupValues group = fast::EvaluateGroup(rules, ply, side, Opponent(side),
                                                                sq, targets, kWon, kLost, values);
            benchmark::DoNotOptimize(group.Max);
            // Each target square is one leaf: groups of 3 and 5 targets add 8 items per pass.
            evaluated += fast::PopCount(targets);
        }
    }
    state.SetItemsProcessed(evaluated);
    state.SetLabel(Suite()[state.range(0)].Name);
}
BENCHMARK(BM_EvaluateSiblings)->Apply(SetNames);

// SearchMove at level 3 (4 plies); items are leaf evaluations.
void BM_SearchMove(benchmark::State& state) {
    const BenchPosition& position = Suite()[state.range(0)];
    int64_t evals = 0;
    for (auto _ : state) {
        // The whole call is timed, including any preparation it does besides the search.
        const BenchResult result = SearchBenchPosition(position, 3, 1);
        // Summed over the iterations because SetItemsProcessed expects the total of the run, not
        // the count of one pass.
        evals += result.State.Evals[0];
    }
    state.SetItemsProcessed(evals);
    state.SetLabel(position.Name);
}
BENCHMARK(BM_SearchMove)->Apply(SetNames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hj

// Stands outside the namespaces because it defines the program's main.
BENCHMARK_MAIN();
