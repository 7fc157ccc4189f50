#pragma once
// The search of the running game: SearchMove with the game's own hooks.
#include "computer/search_state.h"
#include "computer_play/thinking_display.h"
#include "rules/engine.h"

namespace hj {

// SearchMove(engine, state, level, hooks) with the fast search instantiated on
// GameSearchHooks, so the calls made at every node and leaf are inlined
// instead of going through the hooks interface.
void SearchInGame(Engine& engine, SearchState& state, int level, GameSearchHooks& hooks);

}  // namespace hj
