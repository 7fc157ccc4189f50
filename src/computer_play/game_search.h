#pragma once
// The search of the running game: SearchMove with the game's own hooks.
#include "computer/search_state.h"
#include "computer_play/thinking_display.h"
#include "rules/play_state.h"

namespace hj {

// SearchMove(play, state, level, hooks) with the fast search instantiated on
// GameSearchHooks, so the calls made at every node and leaf are inlined
// instead of going through the hooks interface.
void SearchInGame(PlayState& play, SearchState& state, int level, GameSearchHooks& hooks);

}  // namespace hj
