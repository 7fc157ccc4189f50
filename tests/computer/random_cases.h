#pragma once
// Random positions of every variant for comparing the fast engine with the
// grid engine: reached by random play from the opening, or pieces placed at
// random (pieces on goal rows, a lone piece hemmed in, sides without moves).
#include <memory>
#include <string>

#include "bench_suite.h"
#include "rules/make_move.h"
#include "rules/moves.h"
#include "rules/random.h"

namespace hj::test {

struct RandomCase {
    std::unique_ptr<PlayState> Setup;
    Position Board{};
    int Side = WHITE;
    std::string Name;
};

// One random move of `side` from `board`, made on `board`; `side` becomes the
// opponent. False when the side has no move.
inline bool PlayRandomMove(PlayState& play, Position& board, int& side, RandomGen& gen) {
    PreparePlies(play, board, side);
    GenerateMoves(play, 1);
    const MoveList& list = play.MoveLists[1];
    if (list.Count == 0) return false;
    MakeMove(play, 1, side, list.Entries[RandomInt(gen, list.Count)]);
    board = play.PlyBoard[1];
    side = Opponent(side);
    return true;
}

// Every position of `games` random games of up to `plies` plies from the
// opening of `variant`: visit(play, board, side, trace) before each move, the
// trace naming the game and ply. Stops when visit returns false.
template <typename Visit>
void VisitRandomGames(const Variant& variant, RandomGen& gen, int games, int plies, Visit&& visit) {
    for (int game = 0; game < games; ++game) {
        Position board{};
        PlayState play = NewGameEngine(variant, board);
        int side = WHITE;
        for (int ply = 0; ply < plies; ++ply) {
            const std::string trace =
                "game " + std::to_string(game) + " ply " + std::to_string(ply);
            if (!visit(play, board, side, trace)) return;
            if (!PlayRandomMove(play, board, side, gen)) break;
        }
    }
}

inline RandomCase MakeRandomCase(RandomGen& gen) {
    Variant variant;
    variant.Rows = 3 + RandomInt(gen, 3);
    variant.Cols = 3 + RandomInt(gen, 5);
    variant.RuleTwo = RandomInt(gen, 2) == 1;
    const int kind = RandomInt(gen, 3);
    variant.Rook = kind == 2;
    variant.Queen = kind == 3;
    variant.Capture = RandomInt(gen, 2) == 1;
    RandomCase c;
    c.Setup = std::make_unique<PlayState>(NewGameEngine(variant, c.Board));
    PlayState& play = *c.Setup;
    c.Side = RandomInt(gen, 2);
    c.Name = std::to_string(variant.Rows) + "x" + std::to_string(variant.Cols) +
             (variant.RuleTwo ? " two" : " one") +
             (variant.Rook    ? " rook"
              : variant.Queen ? " queen"
                              : " plain") +
             (variant.Capture ? " capture" : "");
    if (RandomInt(gen, 2) == 1) {
        c.Name += " played";
        const int plies = RandomInt(gen, 40) - 1;
        for (int i = 0; i < plies; ++i) {
            if (!PlayRandomMove(play, c.Board, c.Side, gen)) break;
        }
    } else {
        c.Name += " placed";
        const RuleState& rules = play.Rules;
        c.Board = Position{};
        auto place = [&](int sign, int count) {
            for (int i = 0; i < count; ++i) {
                const int r = RandomInt(gen, rules.Rows);
                const int col = RandomInt(gen, rules.Cols);
                if (c.Board[r][col] == 0)
                    c.Board[r][col] = static_cast<Cell>(sign * rules.PieceKind);
            }
        };
        place(-1, rules.RuleTwo ? 1 : RandomInt(gen, 2 * rules.Cols));
        place(+1, RandomInt(gen, 2 * rules.Cols));
    }
    LoadPosition(play, c.Board, c.Side);
    return c;
}

}  // namespace hj::test
