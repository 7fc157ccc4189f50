#pragma once
// Games in a known state, made through the rules as play makes them.
#include "game/game.h"
#include "rules/history.h"
#include "rules/make_move.h"
#include "rules/moves.h"
#include "rules/new_game.h"

namespace hj {

// Plays one move of `side` on the game position the way a shown move does.
inline void PlayMove(Game& g, int side, const Move& move) {
    PreparePlies(g.play, g.position, side);
    MakeMove(g.play, 1, side, move);
    g.position = g.play.PlyBoard[1];
    RecordPosition(g.play.History, g.position);
}

// Rule set ONE on 4 x 4, WHITE opened and moved (1,3) -> (2,3): the game of
// the hand-written HOPJIG.TMP, with BLACK to move.
inline void BuildFixtureGame(Game& g) {
    RuleState& rules = g.play.Rules;
    SetBoardSize(rules, 4, 4);
    NewGame(rules, g.position);
    ClearHistory(g.play.History);
    PlayMove(g, WHITE, Move{1, 1, 3, 2, 3});
    g.match.SideToMove = BLACK;
    g.match.StartingSide = WHITE;
    g.match.MoveNumber = 2;
    g.match.RoundNumber = 1;
    g.clock.TotalTime = 75;
    g.clock.SideTime = {0, 40, 35};
    g.match.GameInProgress = true;
}

// A few random legal moves from the opening of the options set in `g`.
inline void PlayRandomMoves(Game& g, int moves) {
    NewGame(g.play.Rules, g.position);
    ClearHistory(g.play.History);
    int side = WHITE;
    for (int i = 0; i < moves; ++i) {
        PreparePlies(g.play, g.position, side);
        GenerateMoves(g.play, 1);
        if (g.play.MoveLists[1].Count == 0) break;
        PlayMove(g, side, g.play.MoveLists[1].Entries[1]);
        side = Opponent(side);
    }
    g.match.SideToMove = static_cast<int16_t>(side);
}

}  // namespace hj
