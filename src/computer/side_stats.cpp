#include "computer/side_stats.h"

#include "computer/evaluation.h"
#include "rules/make_move.h"
#include "rules/moves.h"

namespace hj {

void UpdateSideStats(PlayState& play, Position& position, int sideToMove) {
    // The opponent's count first, then the side to move's, as the plies end up
    // holding the position with the side to move at ply 1.
    int side = sideToMove;
    for (int pass = 0; pass < 2; ++pass) {
        side = Opponent(side);
        PreparePlies(play, position, side);
        GenerateMoves(play, 1);
        play.MoveCount[side] = play.MoveLists[1].Count;
    }
    for (int s = WHITE; s <= BLACK; ++s) {
        play.SideScore[s] = EvalSide(play, 1, s);
        play.PieceCount[s] = position[0][HeaderCountCol(s)];
    }
}

}  // namespace hj
