#pragma once
// The fast search's entry points, for the callers outside this folder; the
// rest of the folder (the fast board, its move generator and leaf values, the
// one-thread and the parallel search) is its inside.
#include "computer/search_hooks.h"
#include "computer/search_state.h"
#include "rules/play_state.h"

namespace hj {

// SearchMove on the fast board, on SearchState::Threads threads where the
// build has them, with the search instantiated on the caller's own hooks so
// that hooks defined inline (and final) cost no call at every node and leaf.
// Boards the fast board does not cover go to SearchMoveReference. Results as
// SearchMove's.
template <typename Hooks>
void SearchMoveWith(PlayState& play, SearchState& state, int level, Hooks& hooks);

}  // namespace hj

// A template on the caller's hooks: its definition comes with it.
#include "computer/fast/search_parallel.h"
