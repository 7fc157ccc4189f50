#pragma once
// The one-second timer event and the clock fields of rows 23 and 25.
#include <string>

namespace hj {

struct Game;

std::string FormatHms(double seconds);  // "hh:mm:ss", hours 00 past 99
void TimerEvent(Game& g);               // with save and restore of the screen state
void ShowTimeAndTick(Game& g);          // the body of the timer event
void ShowGameTime(Game& g);
void ShowClocks(Game& g);

}  // namespace hj
