#pragma once
// The game-tree search: iterative deepening from 1 ply to Level + 1 plies of
// fail-soft negamax with alpha-beta windows, in move-list order.
#include "computer/search_hooks.h"
#include "computer/search_state.h"
#include "rules/play_state.h"

namespace hj {

// The number of search threads HOPJIG_THREADS asks for (`text`, may be null):
// a whole number from 1 up (at most kMaxSearchThreads), else `fallback`.
int SearchThreadsFrom(const char* text, int fallback);
// The machine's hardware threads (1 where the build has no threads).
int HardwareThreads();

// Depth limit of a search at `level` (1..9) from PlyBoard[0].
int MaxDepthFor(const PlayState& play, int level);

// Chooses a move for PlySide[1] from PlyBoard[0], which LoadPosition has
// filled. The caller has run ClearSearch. Results: BestMove, BestScore,
// Best[1], Depth, MaxDepth, Evals; StopThink and StopReason through the hooks.
void SearchMove(PlayState& play, SearchState& state, int level, SearchHooks& hooks);
void SearchMove(PlayState& play, SearchState& state, int level, NullSearchHooks& hooks);
void SearchMove(PlayState& play, SearchState& state, int level);

// The same search written directly on the 7 x 9 grids with the rules' own
// generator; SearchMove gives the same results faster and uses it for boards
// its fast path does not cover.
void SearchMoveReference(PlayState& play, SearchState& state, int level, SearchHooks& hooks);
void SearchMoveReference(PlayState& play, SearchState& state, int level);

}  // namespace hj
