#pragma once
// Loading positions into the ply stack and making moves with their captures.
#include "rules/board.h"
#include "rules/play_state.h"

namespace hj {

// PlyBoard[ply] = PlyBoard[ply - 1], ply >= 1.
void CopyPly(PlayState& play, int ply);
// Recomputes the header of `position`, copies it to ply 0 and fills PlySide.
void LoadPosition(PlayState& play, Position& position, int sideToMove);
// LoadPosition, then CopyPly(1).
void PreparePlies(PlayState& play, Position& position, int sideToMove);
// Applies a legal move of `side` in place to PlyBoard[ply].
void MakeMove(PlayState& play, int ply, int side, int fromRow, int fromCol, int toRow, int toCol);
inline void MakeMove(PlayState& play, int ply, int side, const Move& move) {
    MakeMove(play, ply, side, move.FromRow, move.FromCol, move.ToRow, move.ToCol);
}

struct Square {
    int Row;
    int Col;
    friend bool operator==(const Square&, const Square&) = default;
};
// Sends the piece of `side` at (row, col) back along its column to the empty
// square nearest its start row; returns where it ended.
Square SendBack(PlayState& play, int side, int ply, int row, int col);

}  // namespace hj
