#include "program/program.h"

#include <cmath>
#include <memory>

#include "game/game.h"
#include "match/main_flow.h"
#include "platform/machine.h"
#include "title/display_mode.h"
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
    const StartUpResult start = StartUp(machine);
    // The Game is large (ply stack, move lists): it lives on the heap.
    auto game = std::make_unique<Game>(machine);
    game->match.NoMouse = start.noMouse;
    game->match.ColorMode = start.colorMode;
    game->match.SoundOn = start.soundOn;
    game->titleLine = kTitleLine;
    SeedRandom(game->play.Random, machine.RandomSeed());
    RunMatch(*game);
}

}  // namespace hj
