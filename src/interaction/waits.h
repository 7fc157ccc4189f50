#pragma once
// Waiting for time to pass or for a key, servicing events.
namespace hj {

struct Game;

// Waits `seconds` of the time of day.
void Pause(Game& g, double seconds);
// Discards typed-ahead keys, then waits for one key and discards it.
void WaitKey(Game& g);

}  // namespace hj
