#include "program.h"

#include <cmath>

#include "platform/machine.h"
#include "title/cgas.h"
#include "title/title.h"

namespace hj {

StartUpResult StartUp(Machine& machine) {
    StartUpResult result;
    machine.SetTrap(Trap::Timer, TrapMode::Off);
    machine.SetTrap(Trap::Music, TrapMode::Off);
    machine.screen.Color(7, 0, 0);
    machine.screen.Cls();
    // The seed is the time of day in clock ticks.
    machine.Randomize(
        static_cast<std::uint32_t>(std::lround(machine.Timer() * Speaker::kTicksPerSecond)));
    result.noMouse = CommandLineHas(machine, 'D');
    DisplayMode(machine, result.colorMode, result.soundOn);
    TitleScreen(machine, result.colorMode, result.soundOn, kTitleLine);
    return result;
}

void RunHopjig(Machine& machine) {
    StartUp(machine);
    // The screen stays as it is; only the colours go back to grey on black.
    machine.screen.Color(7, 0, 0);
}

}  // namespace hj
