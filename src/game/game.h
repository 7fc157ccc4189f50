#pragma once
// Everything a running program knows, gathered in one object that main creates
// and passes by reference. There are no mutable globals.
#include <string>

#include "computer/search_state.h"
#include "game/display_state.h"
#include "game/help_state.h"
#include "game/match_state.h"
#include "platform/machine.h"
#include "rules/board.h"
#include "rules/play_state.h"

namespace hj {

struct Game {
    explicit Game(Machine& machine) : m(machine) {}
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Machine& m;
    MatchState match;
    ClockState clock;
    PlayState play;       // rule state, ply stack, move lists, history, random generator
    Position position{};  // the game position
    SearchState search;
    Colours colours;
    MouseState mouse;
    DrawState draw;
    HelpState help;
    std::string titleLine;  // the product's title line of the title screen and row 2
};

// Shorthands for the rule state most screen code reads.
inline int Rows(const Game& g) {
    return g.play.Rules.Rows;
}
inline int Cols(const Game& g) {
    return g.play.Rules.Cols;
}
inline int RandomInt(Game& g, int n) {
    return RandomInt(g.play.Random, n);
}

}  // namespace hj
