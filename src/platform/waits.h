#pragma once
// Waiting for time to pass or for a key, servicing events all the while.
#include <cmath>

#include "platform/machine.h"

namespace hj {

// Seconds of the time of day since `since`. The time of day runs back at
// midnight; taken by magnitude, a wait across midnight ends at once.
inline double SecondsSince(Machine& m, double since) {
    return std::fabs(m.Timer() - since);
}

// Waits until `seconds` of the time of day have passed since `since`, or until
// `stop()` holds.
template <typename Stop>
void WaitFrom(Machine& m, double since, double seconds, Stop stop) {
    while (SecondsSince(m, since) < seconds && !stop()) m.Idle();
}

// Waits `seconds` of the time of day.
void Pause(Machine& m, double seconds);
// Discards typed-ahead keys, then waits for one key and discards it.
void WaitKey(Machine& m);

}  // namespace hj
