#include "interaction/waits.h"

#include <cmath>

#include "game/game.h"

namespace hj {

void Pause(Game& g, double seconds) {
    const double start = g.m.Timer();
    // The time of day, not a stopwatch: a pause across midnight ends at once.
    while (std::fabs(g.m.Timer() - start) < seconds) g.m.Idle();
}

void WaitKey(Game& g) {
    while (g.m.InKey() != kNoKey) {
    }
    while (g.m.InKey() == kNoKey) g.m.Idle();
}

}  // namespace hj
