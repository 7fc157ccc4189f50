/*
 * Readies the state for a new search by resetting moves through Kind alone.
 */
#include "computer/search_state.h"

namespace hj {

void ClearSearch(SearchState& state) {
    state.StopThink = false;
    for (Move& move : state.BestLine) move.Kind = 0;
    state.BestMove.Kind = 0;
    state.BestScore = 0;
}

}  // namespace hj
