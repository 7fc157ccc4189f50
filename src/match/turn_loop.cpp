#include "match/turn_loop.h"

#include <cmath>

#include "computer/side_stats.h"
#include "computer_play/computer_move.h"
#include "game/game.h"
#include "interaction/board_display.h"
#include "interaction/draw_dialogs.h"
#include "interaction/human_move.h"
#include "interaction/message_lines.h"
#include "match/main_flow.h"
#include "match/status_lines.h"
#include "rules/counts.h"
#include "rules/history.h"
#include "rules/random.h"

namespace hj {

namespace {

// From round 21 on the thinking marker is the two triangles 16 and 17.
constexpr int kLastWordyRound = 20;
constexpr int kRepetitionWindow = 10;
// Two computers playing round in circles: from this round on a position that
// comes back within the history ends the game as a draw.
constexpr int kCircleDrawRound = 50;

void TurnTone(Game& g) {
    if (!g.match.SoundOn) return;
    g.m.speaker.Tone(std::nearbyint(100 + 10 * RandomDraw(g.play.Random)), 0.5);
}

void UpdateStats(Game& g) {
    UpdateSideStats(g.play, g.position, g.match.SideToMove);
    DrawSidePanels(g);
}

// A refused offer runs out: a repeated position, or the refuser's turn at the deadline.
bool DrawCountdownEnds(Game& g) {
    const DrawState& d = g.draw;
    if (!d.DrawRefused) return false;
    if (IsRepetition(g.play.History, kRepetitionWindow, 1)) return true;
    return d.DrawRefuser == g.match.SideToMove && d.DrawDeadline <= g.match.RoundNumber;
}

// Nobody watches a match of two computers to its end: once it goes round in
// circles late in the game it is a draw, whether draw offers are allowed or not.
bool ComputersGoRound(const MatchState& s, const PlayState& play) {
    return BothComputerPlayed(s) && s.RoundNumber > kCircleDrawRound &&
           IsRepetition(play.History, kRepetitionWindow, 1);
}

}  // namespace

bool GameDecided(MatchState& s, const PlayState& play, bool testLoss) {
    const auto& score = play.SideScore;
    // WHITE is tested first, so BLACK wins when both have won.
    for (int side = WHITE; side <= BLACK; ++side) {
        if (score[side] == kWon) {
            s.GameOver = true;
            s.Winner = static_cast<int16_t>(side);
        }
    }
    if (!s.GameOver && testLoss && score[s.SideToMove] == kLost) {
        s.GameOver = true;
        s.Winner = static_cast<int16_t>(Opponent(s.SideToMove));
    }
    return s.GameOver;
}

bool TurnLoop(Game& g) {
    MatchState& s = g.match;
    for (;;) {
        // A resumed game was saved with the counters of its turn already advanced.
        if (!s.Resumed) {
            CountUp(s.MoveNumber);
            if (s.SideToMove == s.StartingSide) CountUp(s.RoundNumber);
        }
        if (s.QuitRequested) return true;
        WriteTurnLine(g);
        WriteHeader(g);
        ShowDrawCount(g);
        s.Resumed = false;
        TurnTone(g);
        g.m.WaitMusic();

        UpdateStats(g);
        if (GameDecided(g.match, g.play, true)) return false;
        g.clock.MoveTime[s.SideToMove] = 0;
        g.draw.DrawOffered = false;

        const bool quit = PlayTurn(g);
        if (s.GameOver) return false;
        if (quit) return true;

        UpdateStats(g);
        if (GameDecided(g.match, g.play, false)) return false;
        if (DrawCountdownEnds(g) || ComputersGoRound(g.match, g.play)) {
            s.GameOver = true;
            s.Winner = 0;
            return false;
        }
        s.SideToMove = static_cast<int16_t>(Opponent(s.SideToMove));
    }
}

bool PlayTurn(Game& g) {
    MatchState& s = g.match;
    const int side = s.SideToMove;
    for (;;) {
        bool done = false;
        if (s.PlayerType[side] == kKeyboardPlayer) {
            done = HumanMove(g, g.position);
            if (s.GameOver) return false;
            if (s.QuitRequested) return !done;
        }
        if (done) return false;
        // A computer side, or a keyboard side handed to the computer during entry.
        ShowMsg(g, side, s.RoundNumber <= kLastWordyRound ? "THINKING" : "\x10\x11",
                SideColourMode::BrightBlinking);
        ComputerMove(g, g.position);
        if (!g.search.StopThink) return false;
        switch (g.search.StopReason) {
            case StopCause::Escape:  // the turn starts over, with the player type consulted anew
                continue;
            case StopCause::AbortGame:
                ClearMsg(g, side);
                s.GameOver = true;
                s.Winner = 0;
                return false;
            case StopCause::Quit:
                return true;
            default:
                return false;
        }
    }
}

}  // namespace hj
