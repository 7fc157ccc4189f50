#pragma once
// Test boards written as text: one string per row, row 1 first, one character
// per column: '.' empty, 'W' a WHITE piece, 'B' a BLACK piece (of PieceKind).
#include <initializer_list>
#include <memory>
#include <string>

#include "rules/board.h"
#include "rules/make_move.h"
#include "rules/play_state.h"

namespace hj::test {

struct Options {
    bool RuleTwo = false;
    bool Rook = false;
    bool Queen = false;
    bool Capture = false;
};

inline void SetOptions(RuleState& rules, int rows, int cols, const Options& options) {
    SetBoardSize(rules, rows, cols);
    rules.RuleTwo = options.RuleTwo;
    rules.RookOption = options.Rook;
    rules.QueenOption = options.Queen && !options.Rook;
    rules.CaptureOption = options.Capture;
    DeriveGameRules(rules);
    rules.LoneSide = WHITE;
    rules.ManySide = BLACK;
    rules.MinManyPieces = rules.PlainPieces ? 2 : rules.RookOption ? 4 : 6;
}

inline Position BoardFromText(const RuleState& rules, std::initializer_list<std::string> rows) {
    Position position{};
    int r = 1;
    for (const std::string& text : rows) {
        for (int c = 1; c <= static_cast<int>(text.size()); ++c) {
            const char ch = text[c - 1];
            if (ch == 'W') position[r][c] = static_cast<Cell>(-rules.PieceKind);
            if (ch == 'B') position[r][c] = rules.PieceKind;
        }
        ++r;
    }
    return position;
}

// A play state holding the board in plies 0 and 1 with `side` to move.
struct Setup {
    std::unique_ptr<PlayState> play = std::make_unique<PlayState>();
    Position position{};
    PlayState& operator*() { return *play; }
    PlayState* operator->() { return play.get(); }
};

inline Setup MakeSetup(int rows, int cols, const Options& options,
                       std::initializer_list<std::string> board, int side = WHITE) {
    Setup setup;
    SetOptions(setup->Rules, rows, cols, options);
    setup.position = BoardFromText(setup->Rules, board);
    PreparePlies(*setup, setup.position, side);
    return setup;
}

}  // namespace hj::test
