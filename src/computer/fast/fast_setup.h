#pragma once
// Between the play state's grids and the fast search's square sets.
#include "computer/fast/fast_board.h"
#include "rules/play_state.h"

namespace hj::fast {

// True when the fast search gives the grid search's results for this play state:
// the board and rule state the game itself creates (no marked squares, no odd
// piece codes, standard goal rows and sides).
bool Covers(const PlayState& play, const Grid& root);

FastRules MakeFastRules(const RuleState& rules);
FastPly LoadFastPly(const FastRules& fast, const Grid& grid);
// The grid of a fast ply: `root` with its squares and header replaced.
void StoreFastPly(const FastRules& fast, const FastPly& ply, const Grid& root, Grid& grid);

}  // namespace hj::fast
