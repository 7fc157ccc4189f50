#include "computer_play/computer_move.h"

#include <cstdlib>

#include "computer/search.h"
#include "computer_play/game_search.h"
#include "computer_play/thinking_display.h"
#include "game/game.h"
#include "interaction/board_display.h"
#include "interaction/draw_dialogs.h"
#include "interaction/show_move.h"
#include "platform/waits.h"
#include "rules/history.h"
#include "rules/make_move.h"
#include "rules/moves.h"

namespace hj {

namespace {

constexpr int kDrawOfferRound = 50;       // offers are made only after this round
constexpr int16_t kLosingScore = -30000;  // the search has found a forced loss
// Late in the game a position that comes round again within the ten recorded
// means the play is going in circles. Against a person the computer waits for
// the position's third time (two earlier copies), so that one waiting move
// does not bring an offer; between two computers one earlier copy is enough,
// since they settle as often into cycles of eight plies, of which ten slots
// never hold a third copy.
constexpr int kRepetitionSlots = 10;
constexpr int kEarlierCopiesAgainstPerson = 2;
constexpr int kEarlierCopiesBetweenComputers = 1;

// Holds the turn until PauseTime has passed since `start`, unless the player
// asked for the best move at once.
void WaitPauseTime(Machine& m, float pauseTime, SearchState& search, double start) {
    WaitFrom(m, start, pauseTime, [&search] { return search.StopThink; });
    search.StopThink = false;
}

bool WantsDraw(Game& g) {
    if (!g.match.ComputerDrawOffers || g.draw.DrawRefused) return false;
    if (g.match.RoundNumber <= kDrawOfferRound) return false;
    const int copies =
        BothComputerPlayed(g.match) ? kEarlierCopiesBetweenComputers : kEarlierCopiesAgainstPerson;
    return g.search.Best[1] <= kLosingScore ||
           IsRepetition(g.play.History, kRepetitionSlots, copies);
}

// The first move of a fresh list, for a search that recorded none.
void TakeFirstLegalMove(PlayState& play, SearchState& search) {
    CopyPly(play, 1);
    GenerateMoves(play, 1);
    if (play.MoveLists[1].Count > 0) search.BestMove = play.MoveLists[1].Entries[1];
}

}  // namespace

void ComputerMove(Game& g, Position& position) {
    SearchState& state = g.search;
    ClearSearch(state);
    state.Threads = SearchThreadsFrom(std::getenv("HOPJIG_THREADS"), HardwareThreads());
    const double start = g.m.Timer();
    LoadPosition(g.play, position, g.match.SideToMove);
    {
        GameSearchHooks hooks(g);
        SearchInGame(g.play, state, g.match.Level, hooks);
        hooks.ShowEvalsNow(state);
    }
    DrawBoard(g, position);
    if (state.StopThink && state.StopReason != StopCause::PlayBestMove) return;

    WaitPauseTime(g.m, g.match.PauseTime, g.search, start);

    if (WantsDraw(g)) g.draw.DrawOffered = true;
    if (g.draw.DrawOffered) {
        AcceptDraw(g, position);
        g.draw.DrawOffered = false;
        if (g.match.GameOver) return;
    }

    if (state.BestMove.Kind == 0) TakeFirstLegalMove(g.play, g.search);
    if (state.BestMove.Kind == 1) {
        ShowMove(g, position, ShowMoveMode::WithValue);
    } else if (state.TraceWork > 0) {
        ClearMessageArea(g);
        g.m.screen.Print("NO MOVE FOUND");
        WaitKey(g.m);
    }
}

}  // namespace hj
