/*
 * Sounds the tone, then uses frequency 0 for the rest after it.
 */
#include "interaction/tones.h"

#include "game/game.h"

namespace hj {

void Tone(Game& g, double frequency_hz, double ticks, double restTicks) {
    g.m.speaker.Sound(frequency_hz, ticks);
    g.m.speaker.Sound(0, restTicks);
}

}  // namespace hj
