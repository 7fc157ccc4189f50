/*
 * Sends a board that Covers refuses to the reference search, and otherwise resets the search state
 * and runs the fast search with the game's hooks.
 */
#include "computer/game_search.h"

#include "computer/search.h"
#include "computer/search_fast.h"

namespace hj {

void SearchInGame(Engine& engine, SearchState& state, int level, GameSearchHooks& hooks) {
    if (!fast::Covers(engine, engine.PlyBoard[0])) {
        SearchMoveReference(engine, state, level, hooks);
        return;
    }
    // The start of a search as SearchMove makes it.
    state.MaxDepth = static_cast<int16_t>(MaxDepthFor(engine, level));
    hooks.ClearBestLine(state);
    state.Evals.fill(0);
    // The countdown is decremented before it is tested, so zero makes the first move check the
    // keyboard.
    state.KeyCountdown = 0;
    hooks.FlushKeys();
    fast::SearchMoveFast(engine, state, state.MaxDepth, hooks);
}

}  // namespace hj
