/*
 * Counts move sequences by recursion, on square sets where Covers allows it and on the engine's
 * grids otherwise. Both walks start at ply 1 from the position in PlyBoard[0] and use one move
 * list per ply, so a deeper call leaves its parent's list intact.
 */
#include "computer/perft.h"

#include "computer/fast_moves.h"
#include "computer/fast_setup.h"
#include "rules/make_move.h"
#include "rules/moves.h"

namespace hj {

namespace {

int64_t FastNode(Engine& engine, const fast::FastRules& rules, const fast::FastPly& pos, int ply,
                 int depth) {
    const int side = engine.PlySide[ply];
    // The last ply is counted, not played: at depth 3, moves are made at plies 1 and 2 only.
    if (depth == 1) return fast::CountMovesFast(rules, pos, side);
    MoveList& list = engine.MoveLists[ply];
    fast::GenerateMovesFast(rules, pos, side, engine.Random, list);
    int64_t total = 0;
    for (int i = 1; i <= list.Count; ++i) {
        fast::FastPly child = pos;
        fast::MakeMoveFast(rules, child, side, list.Entries[i]);
        total += FastNode(engine, rules, child, ply + 1, depth - 1);
    }
    return total;
}

int64_t GridNode(Engine& engine, int ply, int depth) {
    CopyPly(engine, ply);
    const int side = engine.PlySide[ply];
    if (depth == 1) return CountMoves(engine, ply, side);
    GenerateMoves(engine, ply);
    const MoveList& list = engine.MoveLists[ply];
    int64_t total = 0;
    for (int i = 1; i <= list.Count; ++i) {
        MakeMove(engine, ply, side, list.Entries[i]);
        total += GridNode(engine, ply + 1, depth - 1);
        // MakeMove changed this ply's board, so it is restored from the parent's before the next
        // move.
        engine.PlyBoard[ply] = engine.PlyBoard[ply - 1];
    }
    return total;
}

}  // namespace

int64_t Perft(Engine& engine, int depth) {
    // Depth 0 gives 0, not 1; the recursion ends at depth 1 and must not start below it.
    if (depth < 1 || depth > kMaxPerftDepth) return 0;
    if (!fast::Covers(engine, engine.PlyBoard[0])) return PerftReference(engine, depth);
    const fast::FastRules rules = fast::MakeFastRules(engine.Rules);
    return FastNode(engine, rules, fast::LoadFastPly(rules, engine.PlyBoard[0]), 1, depth);
}

int64_t PerftReference(Engine& engine, int depth) {
    if (depth < 1 || depth > kMaxPerftDepth) return 0;
    return GridNode(engine, 1, depth);
}

}  // namespace hj
