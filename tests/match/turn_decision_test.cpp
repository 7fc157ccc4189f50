// The won and lost test of the turn loop on the figures of UpdateSideStats.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/game.h"
#include "match/turn_loop.h"
#include "platform/sim/sim_machine.h"

namespace hj {
namespace {

TEST(TurnDecision, WinsLossesAndWhoIsTested) {
    struct Case {
        int16_t white, black;
        int toMove;
        bool testLoss;
        bool over;
        int winner;
    };
    const std::vector<Case> cases = {
        {0, 0, WHITE, true, false, 0},
        {kWon, 0, BLACK, true, true, WHITE},
        {0, kWon, WHITE, false, true, BLACK},
        {kWon, kWon, WHITE, true, true, BLACK},  // both won: BLACK is tested last
        {kLost, 0, WHITE, true, true, BLACK},    // the side to move cannot move
        {kLost, 0, WHITE, false, false, 0},      // after a move the loss is not tested
        {0, kLost, WHITE, true, false, 0},       // only the side to move loses so
        {kWon, kLost, BLACK, true, true, WHITE},
    };
    SimMachine sim;
    for (const Case& k : cases) {
        auto g = std::make_unique<Game>(sim.machine);
        g->play.SideScore = {0, k.white, k.black};
        g->match.SideToMove = static_cast<int16_t>(k.toMove);
        EXPECT_EQ(GameDecided(g->match, g->play, k.testLoss), k.over);
        EXPECT_EQ(g->match.GameOver, k.over);
        if (k.over) {
            EXPECT_EQ(g->match.Winner, k.winner);
        }
    }
}

}  // namespace
}  // namespace hj
