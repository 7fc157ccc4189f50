// The fast search's assertions: a broken invariant stops the program in the
// sanitizer build; a release build compiles them out.
#include <gtest/gtest.h>

#include <functional>

#include "board_text.h"
#include "computer/fast/search_fast.h"

namespace hj {
namespace {

#ifndef NDEBUG

using fast::Bit;
using fast::FastPly;
using fast::Sq;

TEST(SearchInvariantsDeathTest, ABrokenInvariantStopsTheSearch) {
    // The threadsafe style runs the test program anew for each death check instead of going on
    // from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        std::function<void(SearchState&, FastPly&)> breakIt;
        // A regular expression looked for in the dying program's error output, hence the escaped
        // brackets and plus sign.
        const char* assertion;
    };
    const Case cases[] = {
        {"a BLACK piece on a WHITE square",
         [](SearchState&, FastPly& root) { root.Men[BLACK] |= Bit(Sq(1, 1)); }, "SquaresValid"},
        {"a piece off the board",
         [](SearchState&, FastPly& root) { root.Men[WHITE] |= Bit(Sq(2, 5)); }, "SquaresValid"},
        {"an empty window", [](SearchState& st, FastPly&) { st.Lo[0] = st.Hi[0] = 0; },
         "st.Lo\\[ply\\] < st.Hi\\[ply\\]"},
        {"a ply beyond the depth", [](SearchState& st, FastPly&) { st.Ply = 2; }, "st.Depth \\+ 1"},
    };
    // Board, plies and search state are built again for each case, so one case's damage cannot
    // reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto setup = test::MakeSetup(4, 4, {}, {"WWWW", "", "", "BBBB"});
        PlayState& play = *setup;
        LoadPosition(play, setup.position, WHITE);
        const fast::FastRules rules = fast::MakeFastRules(play.Rules);
        std::array<FastPly, kPlyCount> plies{};
        plies[1] = fast::LoadFastPly(rules, play.PlyBoard[0]);
        SearchState st;
        ClearSearch(st);
        st.Depth = 1;
        st.Lo.fill(kLost);
        st.Hi.fill(kWon);
        NullSearchHooks hooks;
        fast::FastSearch<NullSearchHooks> search{play, st, hooks, rules, plies, {}};
        // If this run passes, the death below comes from the damage and not from a faulty setup.
        search.Interior();  // the intact search runs
        // Back to the root before the damage: Interior at ply 0 uses the window Lo[0], Hi[0] and
        // the position in plies[1], which are what the cases break.
        st.Ply = 0;
        c.breakIt(st, plies[1]);
        // The statement runs in a child process, so the loop goes on here after the abort.
        EXPECT_DEATH(search.Interior(), c.assertion);
    }
}

#else

TEST(SearchInvariantsDeathTest, ABrokenInvariantStopsTheSearch) {
#ifdef HOPJIG_SANITIZE_BUILD
    // Assertions missing from the sanitizer build would leave the invariants unchecked there, so
    // that is a failure and not a skip.
    FAIL() << "the sanitizer build must keep the assertions";
#else
    GTEST_SKIP() << "assertions are compiled out in this build";
#endif
}

#endif

}  // namespace
}  // namespace hj
