#pragma once
// A speaker tone followed by its rest, the way every beep of the game sounds.
namespace hj {

struct Game;

// A tone of `frequency_hz` for `ticks` clock ticks, then `restTicks` of silence.
// Callers test SoundOn themselves.
void Tone(Game& g, double frequency_hz, double ticks, double restTicks = 0.1);

}  // namespace hj
