#pragma once
// The program from its start: main runs it on the real machine, the
// whole-program tests on the simulated one.
#include <string_view>

namespace hj {

class Machine;

// The product's title line on the title screen.
constexpr std::string_view kTitleLine =
    "HOPJIG " HOPJIG_VERSION "  (C) The HOPJIG developers, some rights reserved";

struct StartUpResult {
    bool noMouse = false;
    bool colorMode = true;
    bool soundOn = true;
};

// The start of the program up to the mouse: the screen, the random seed, the
// command line, the display mode and the title screen.
StartUpResult StartUp(Machine& machine);

// The whole program; returns when it should end.
void RunHopjig(Machine& machine);

}  // namespace hj
