#include "rules/new_game.h"

#include <algorithm>

namespace hj {

void NewGame(RuleState& rules, Position& position) {
    position = Position{};
    rules.BaseBoard = position;
    DeriveGameRules(rules);
    const int kind = rules.PieceKind;
    if (rules.RuleTwo) {
        rules.LoneSide = WHITE;
        rules.ManySide = BLACK;
        const int mid = (1 + rules.Cols) / 2;
        const int parity = (mid + 1) % 2;
        position[1][mid] = PieceCode(rules, -1, kind, 1, mid);
        // Plain pieces move only diagonally here, so BLACK stands on the squares
        // of the lone piece's colour, two rows deep when it can capture.
        const int first = rules.CaptureOption && rules.PlainPieces ? rules.Rows - 1 : rules.Rows;
        for (int r = first; r <= rules.Rows; ++r) {
            for (int c = 1; c <= rules.Cols; ++c) {
                if (!rules.PlainPieces || (c + r) % 2 == parity) {
                    position[r][c] = PieceCode(rules, +1, kind, r, c);
                }
            }
        }
        int count = 0;
        for (int r = 1; r <= rules.Rows; ++r) {
            for (int c = 1; c <= rules.Cols; ++c)
                count += IsPieceOf(rules.ManySide, position[r][c]);
        }
        rules.StartManyCount = static_cast<int16_t>(count);
        // BLACK never needs more pieces than it starts with: queens on four or
        // five columns would otherwise lose before the first move.
        const int least = rules.PlainPieces ? 2 : rules.RookOption ? 4 : 6;
        rules.MinManyPieces = static_cast<int16_t>(std::min(least, count));
        return;
    }
    for (int c = 1; c <= rules.Cols; ++c) {
        position[1][c] = PieceCode(rules, -1, kind, 1, c);
        position[rules.Rows][c] = PieceCode(rules, +1, kind, rules.Rows, c);
    }
}

}  // namespace hj
