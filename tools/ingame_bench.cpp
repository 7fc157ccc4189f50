// hopjig-ingame-bench: the searches of `hopjig-tool bench`, run once as the
// bench runs them (no hooks) and once inside the running game's hooks on a
// headless machine whose screen is updated as in play: best line, evaluation
// counter and the keyboard and event checks. Prints both times per position.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "bench_suite.h"
#include "computer/search.h"
#include "computer_play/game_search.h"
#include "computer_play/thinking_display.h"
#include "game/game.h"
#include "platform/backend.h"
#include "platform/machine.h"
#include "rules/make_move.h"
#include "rules/random.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace hj {
namespace {

constexpr int kDefaultLevel = 4;
constexpr uint64_t kSeed = 1;

// A machine on the real clock with nothing attached: no input, and presenting
// copies the screen as a back end would.
class HeadlessBackend : public Backend {
  public:
    double Now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    double TimeOfDayAtZero() override { return 12 * 3600.0; }
    void Poll(Machine&) override {
        ++polls;
#ifdef __EMSCRIPTEN__
        // As on the web page: about every frame the search gives the event
        // loop its turn, which Asyncify makes possible at a cost.
        const double now = Now();
        if (now - yielded_s_ >= 1.0 / 60) {
            emscripten_sleep(0);
            yielded_s_ = Now();
        }
#endif
    }
    void Present(const TextScreen& screen, const MouseDriver&) override {
        for (int r = 1; r <= TextScreen::kRows; ++r) {
            for (int c = 1; c <= TextScreen::kCols; ++c)
                shown[r - 1][c - 1] = screen.ReadCell(r, c);
        }
        ++presents;
    }
    void Sleep(double) override {}
    bool ColourDisplay() override {
        return true;
    }
    bool MouseAvailable() override {
        return false;
    }
    std::size_t ResidentBytes() override {
        return 0;
    }

    int64_t polls = 0;
    int64_t presents = 0;
    ScreenCell shown[TextScreen::kRows][TextScreen::kCols];

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
#ifdef __EMSCRIPTEN__
    double yielded_s_ = 0;  // when the event loop last had its turn
#endif
};

struct Timing {
    int64_t evals = 0;
    double seconds = 0;
};

Timing InGame(Game& g, const BenchPosition& position, int level) {
    g.play = position.Setup;
    Position board = position.Board;
    g.match.SideToMove = static_cast<int16_t>(position.SideToMove);
    SeedRandom(g.play.Random, kSeed);
    ClearSearch(g.search);
    LoadPosition(g.play, board, position.SideToMove);
    const auto start = std::chrono::steady_clock::now();
    GameSearchHooks hooks(g);
    SearchInGame(g.play, g.search, level, hooks);
    hooks.ShowEvalsNow(g.search);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {g.search.Evals[0], seconds};
}

int Main(int argc, char** argv) {
    const int level = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, kMaxLevel) : kDefaultLevel;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    HeadlessBackend backend;
    Machine machine(backend, DataFiles("."), "");
    auto g = std::make_unique<Game>(machine);

    double benchTotal = 0;
    double gameTotal = 0;
    int64_t evalsTotal = 0;
    bool same = true;
    for (const BenchPosition& position : BenchSuite()) {
        // The best of several runs of each, alternated, to keep other load out.
        double bench = 1e9;
        double game = 1e9;
        int64_t benchEvals = 0;
        int64_t gameEvals = 0;
        for (int round = 0; round < rounds; ++round) {
            const BenchResult result = SearchBenchPosition(position, level, kSeed);
            bench = std::min(bench, result.Seconds);
            benchEvals = result.State.Evals[0];
            const Timing timing = InGame(*g, position, level);
            game = std::min(game, timing.seconds);
            gameEvals = timing.evals;
        }
        same = same && benchEvals == gameEvals;
        benchTotal += bench;
        gameTotal += game;
        evalsTotal += benchEvals;
        std::printf("%-26s evals %9lld bench %8.4f s in-game %8.4f s %+6.1f %%\n",
                    position.Name.c_str(), static_cast<long long>(benchEvals), bench, game,
                    bench > 0 ? 100.0 * (game - bench) / bench : 0.0);
    }
    std::printf(
        "total evals %lld bench %.3f s (%.0f evals/s) in-game %.3f s (%.0f evals/s) "
        "difference %+.1f %%\n",
        static_cast<long long>(evalsTotal), benchTotal, evalsTotal / benchTotal, gameTotal,
        evalsTotal / gameTotal, 100.0 * (gameTotal - benchTotal) / benchTotal);
    std::printf("machine polls %lld presents %lld\n", static_cast<long long>(backend.polls),
                static_cast<long long>(backend.presents));
    if (!same) {
        std::printf("the in-game searches evaluated other counts than the bench\n");
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace hj

int main(int argc, char** argv) {
    return hj::Main(argc, argv);
}
