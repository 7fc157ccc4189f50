/*
 * Pauses from the current timer reading, or drains waiting keys before taking one.
 */
#include "platform/waits.h"

namespace hj {

void Pause(Machine& m, double seconds) {
    WaitFrom(m, m.Timer(), seconds, [] { return false; });
}

void WaitKey(Machine& m) {
    while (m.InKey() != kNoKey) {
    }
    m.NextKey();
}

}  // namespace hj
