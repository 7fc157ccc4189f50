#pragma once
// The help viewer's settings, chosen at its first call and kept for the run.
#include <cstdint>

namespace hj {

struct HelpState {
    bool Initialised = false;  // the flag the F5 handler passes to DisplayHelp
    int16_t HelpFg = 15;
    int16_t HelpBg = 3;
};

}  // namespace hj
