// The game's search gives the bench's results, and the machine stays
// responsive while it runs.
#include "computer_play/game_search.h"

#include "computer/search.h"
#include "computer_fixture.h"
#include "platform/keys.h"
#include "rules/make_move.h"
#include "rules/random.h"

namespace hj {
namespace {

using GameSearchTest = ComputerTest;

// Same seed, same position: the same move, value, depth and evaluation count
// as the search without hooks.
TEST_F(GameSearchTest, SameResultsAsTheSearchWithoutHooks) {
    struct Case {
        int rows, cols;
        bool ruleTwo;
        int side, level;
    } cases[] = {{4, 4, false, WHITE, 3}, {5, 6, false, BLACK, 3}, {6, 8, true, WHITE, 4},
                 {6, 6, true, BLACK, 3},  {4, 5, false, WHITE, 1}, {6, 8, false, WHITE, 4}};
    for (const Case& c : cases) {
        SetUpGame(c.rows, c.cols, c.side, c.level, c.ruleTwo);
        PlayState reference = g.play;
        SearchState expected;
        ClearSearch(expected);
        SeedRandom(reference.Random, 7);
        Position board = g.position;
        LoadPosition(reference, board, c.side);
        SearchMove(reference, expected, c.level);

        ClearSearch(g.search);
        SeedRandom(g.play.Random, 7);
        LoadPosition(g.play, g.position, c.side);
        GameSearchHooks hooks(g);
        SearchInGame(g.play, g.search, c.level, hooks);
        const std::string where = std::to_string(c.rows) + "x" + std::to_string(c.cols);
        EXPECT_EQ(g.search.BestMove, expected.BestMove) << where;
        EXPECT_EQ(g.search.Best[1], expected.Best[1]) << where;
        EXPECT_EQ(g.search.Depth, expected.Depth) << where;
        EXPECT_EQ(g.search.Evals, expected.Evals) << where;
    }
}

using ResponsiveSearchTest = SlowClockTest;

// A search that runs for virtual seconds: the clock tick and a function key
// are served while it runs, and Esc ends it.
TEST_F(ResponsiveSearchTest, EventsAreServedDuringALongSearch) {
    SetUpGame(6, 8, WHITE, 6);
    int ticks = 0;
    int sounds = 0;
    sim.machine.BindTrap(Trap::Timer, [&] { ++ticks; });
    sim.machine.SetTrap(Trap::Timer, TrapMode::On);
    sim.machine.BindTrap(Trap::F2, [&] { ++sounds; });
    sim.machine.SetTrap(Trap::F2, TrapMode::On);
    const double start = Now();
    sim.backend.KeyAt(start + 1.5, KeyF(2));
    sim.backend.KeyAt(start + 3.2, KeyEsc);
    sim.backend.KeyAt(start + 3.7, 'y');
    ClearSearch(g.search);
    LoadPosition(g.play, g.position, WHITE);
    GameSearchHooks hooks(g);
    SearchInGame(g.play, g.search, 6, hooks);
    EXPECT_EQ(g.search.StopReason, StopCause::PlayBestMove);
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(sounds, 1);
    EXPECT_LT(Now() - start, 4.0) << "Esc was read within a fraction of a second";
}

}  // namespace
}  // namespace hj
