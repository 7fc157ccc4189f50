#include "computer_play/game_search.h"

#include "computer/search_parallel.h"

namespace hj {

void SearchInGame(Engine& engine, SearchState& state, int level, GameSearchHooks& hooks) {
    SearchMoveWith(engine, state, level, hooks);
}

}  // namespace hj
