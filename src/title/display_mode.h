#pragma once
// CGAS: the start-up choice of colour or monochrome and of sound.
namespace hj {

class Machine;

// Reads the display type and the command-line letters M, C and S; selects the
// text mode with the colour signal on or off.
void DisplayMode(Machine& machine, bool& colour, bool& sound);

// Whether the command line holds `letter` anywhere, in either case.
bool CommandLineHas(const Machine& machine, char letter);

}  // namespace hj
