/*
 * Hands the hooks over by concrete type, so their calls can be inlined.
 */
#include "computer_play/game_search.h"

#include "computer/fast/entry_points.h"

namespace hj {

void SearchInGame(PlayState& play, SearchState& state, int level, GameSearchHooks& hooks) {
    SearchMoveWith(play, state, level, hooks);
}

}  // namespace hj
