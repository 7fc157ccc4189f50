/*
 * Counts the move sequences of a given length from PlyBoard[0], on the fast board where Covers
 * accepts the position and on the grids otherwise. Both walks start at ply 1, take the side to
 * move from PlySide and sum their children's totals. At depth 1 they add the move count without
 * making the moves.
 */
#include "computer/perft.h"

#include "computer/fast/fast_moves.h"
#include "computer/fast/fast_setup.h"
#include "rules/make_move.h"
#include "rules/moves.h"

namespace hj {

namespace {

int64_t FastNode(PlayState& play, const fast::FastRules& rules, const fast::FastPly& pos, int ply,
                 int depth) {
    const int side = play.PlySide[ply];
    if (depth == 1) return fast::CountMovesFast(rules, pos, side);
    MoveList& list = play.MoveLists[ply];
    fast::GenerateMovesFast(rules, pos, side, play.Random, list);
    int64_t total = 0;
    for (int i = 1; i <= list.Count; ++i) {
        // Each move gets its own copy of the position, so nothing has to be undone.
        fast::FastPly child = pos;
        fast::MakeMoveFast(rules, child, side, list.Entries[i]);
        total += FastNode(play, rules, child, ply + 1, depth - 1);
    }
    return total;
}

int64_t GridNode(PlayState& play, int ply, int depth) {
    CopyPly(play, ply);
    const int side = play.PlySide[ply];
    if (depth == 1) return CountMoves(play, ply, side);
    GenerateMoves(play, ply);
    const MoveList& list = play.MoveLists[ply];
    int64_t total = 0;
    for (int i = 1; i <= list.Count; ++i) {
        MakeMove(play, ply, side, list.Entries[i]);
        total += GridNode(play, ply + 1, depth - 1);
        // MakeMove changed this ply's board, so the parent's is copied back before the next move;
        // otherwise moves would pile up on one board.
        play.PlyBoard[ply] = play.PlyBoard[ply - 1];
    }
    return total;
}

}  // namespace

int64_t Perft(PlayState& play, int depth) {
    if (depth < 1 || depth > kMaxPerftDepth) return 0;
    if (!fast::Covers(play, play.PlyBoard[0])) return PerftReference(play, depth);
    const fast::FastRules rules = fast::MakeFastRules(play.Rules);
    return FastNode(play, rules, fast::LoadFastPly(rules, play.PlyBoard[0]), 1, depth);
}

int64_t PerftReference(PlayState& play, int depth) {
    if (depth < 1 || depth > kMaxPerftDepth) return 0;
    return GridNode(play, 1, depth);
}

}  // namespace hj
