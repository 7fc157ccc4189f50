// Rook and queen games started from the questions: the set-up they get and the
// moves their pieces may make, with both sides played from the keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "whole_program.h"

namespace hj::whole {
namespace {

// The squares of `side` in rows 1..rows, columns 1..cols, row by row.
std::vector<std::pair<int, int>> SquaresOf(const Position& position, int side, int rows, int cols) {
    std::vector<std::pair<int, int>> squares;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            if (IsPieceOf(side, position[r][c])) squares.emplace_back(r, c);
        }
    }
    return squares;
}

TEST(PieceKinds, TheRookAndQueenAnswersDecideWhichMovesAreTaken) {
    struct Case {
        std::string_view name;
        std::string_view ruleAnswers;
        Typed black;  // BLACK's answer to WHITE's opening step (1,1)->(2,1)
        bool taken;   // the move is played and WHITE is asked next
        int kind;     // the code of BLACK's pieces
    };
    const std::vector<Case> cases = {
        {"plain: a slide is refused", "NNN", {4, 4, 2, 4}, false, 1},
        {"plain: a step is taken", "NNN", {4, 4, 3, 4}, true, 1},
        {"rook: two squares up its column", "NY", {4, 4, 2, 4}, true, 2},
        {"rook: no diagonal", "NY", {4, 4, 3, 3}, false, 2},
        {"queen: two squares along a diagonal", "NNY", {4, 4, 2, 2}, true, 3},
        {"queen: not like a knight", "NNY", {4, 4, 2, 3}, false, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        WholeProgram w;
        w.Key(KeyF(4)).Answer(4, 4, k.ruleAnswers).Moves({{1, 1, 2, 1}, k.black}).Wait(2);
        ASSERT_EQ(w.Run(), End::ScriptUsedUp) << w.EndReason();
        const Game& g = w.game();
        const Position& p = g.position;
        EXPECT_EQ(g.play.Rules.PieceKind, k.kind);
        EXPECT_EQ(p[2][1], -k.kind) << "WHITE's opening step";
        if (k.taken) {
            EXPECT_EQ(p[k.black.toRow][k.black.toCol], k.kind);
            EXPECT_EQ(p[4][4], 0);
            EXPECT_EQ(w.Text(1, 1, 50), "GAME:    1  ROUND:    2  MOVE:    3  PLAYER: WHITE");
        } else {
            EXPECT_EQ(p[4][4], k.kind);
            EXPECT_EQ(p[k.black.toRow][k.black.toCol], 0);
            EXPECT_EQ(w.Text(1, 1, 50), "GAME:    1  ROUND:    1  MOVE:    2  PLAYER: BLACK");
        }
    }
}

TEST(PieceKinds, RuleTwoWithRooksOrQueensGivesBlackItsWholeRow) {
    struct Case {
        std::string_view name;
        std::string_view ruleAnswers;  // HOP JIG TWO, rook, (queen), capture
        int kind, minMany;
        Typed white, black;  // slides of both sides
    };
    const std::vector<Case> cases = {
        {"rook", "YYN", 2, 4, {1, 4, 4, 4}, {6, 1, 4, 1}},
        {"rook with capture", "YYY", 2, 4, {1, 4, 4, 4}, {6, 1, 4, 1}},
        {"queen", "YNYN", 3, 6, {1, 4, 3, 6}, {6, 1, 4, 3}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        WholeProgram w;
        w.Key(KeyF(4)).Answer(6, 8, k.ruleAnswers).Moves({k.white, k.black}).Wait(2);
        ASSERT_EQ(w.Run(), End::ScriptUsedUp) << w.EndReason();
        const Game& g = w.game();
        const RuleState& rules = g.play.Rules;
        EXPECT_EQ(rules.MinManyPieces, k.minMany);
        EXPECT_EQ(rules.StartManyCount, 8);
        // The lone piece and BLACK's row as they stand after the two slides.
        EXPECT_EQ(SquaresOf(g.position, WHITE, 6, 8),
                  (std::vector<std::pair<int, int>>{{k.white.toRow, k.white.toCol}}));
        std::vector<std::pair<int, int>> black = {{k.black.toRow, k.black.toCol}};
        for (int c = 2; c <= 8; ++c) black.emplace_back(6, c);
        EXPECT_EQ(SquaresOf(g.position, BLACK, 6, 8), black);
        EXPECT_EQ(g.position[k.white.toRow][k.white.toCol], -k.kind);
        EXPECT_EQ(g.position[6][8], k.kind);
        EXPECT_EQ(w.Text(1, 1, 50), "GAME:    1  ROUND:    2  MOVE:    3  PLAYER: WHITE");
    }
}

TEST(PieceKinds, RuleTwoWithQueensOnFiveColumnsIsPlayed) {
    // BLACK starts with five queens: that is its minimum, so the game goes on
    // until WHITE takes one.
    struct Case {
        std::string_view name;
        int rows;
        std::string_view ruleAnswers;  // HOP JIG TWO, rook, queen, capture
        Typed white, black;
    };
    const std::vector<Case> cases = {
        {"4x5", 4, "YNYN", {1, 3, 2, 3}, {4, 1, 2, 1}},
        {"4x5 with capture", 4, "YNYY", {1, 3, 2, 3}, {4, 1, 2, 1}},
        {"5x5", 5, "YNYN", {1, 3, 3, 3}, {5, 1, 3, 1}},
        {"5x5 with capture", 5, "YNYY", {1, 3, 3, 3}, {5, 1, 3, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        WholeProgram w;
        w.Key(KeyF(4)).Answer(k.rows, 5, k.ruleAnswers).Moves({k.white, k.black}).Wait(2);
        ASSERT_EQ(w.Run(), End::ScriptUsedUp) << w.EndReason();
        const Game& g = w.game();
        const RuleState& rules = g.play.Rules;
        EXPECT_EQ(rules.PieceKind, 3);
        EXPECT_EQ(rules.StartManyCount, 5);
        EXPECT_EQ(rules.MinManyPieces, 5);
        EXPECT_TRUE(g.match.GameInProgress);
        EXPECT_EQ(g.position[k.white.toRow][k.white.toCol], -3);
        EXPECT_EQ(g.position[k.black.toRow][k.black.toCol], 3);
        EXPECT_EQ(w.Text(1, 1, 50), "GAME:    1  ROUND:    2  MOVE:    3  PLAYER: WHITE");
        EXPECT_FALSE(w.Shows("WINS"));
    }
}

}  // namespace
}  // namespace hj::whole
