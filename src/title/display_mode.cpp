#include "title/display_mode.h"

#include <cctype>

#include "platform/machine.h"

namespace hj {

bool CommandLineHas(const Machine& machine, char letter) {
    const int wanted = std::toupper(static_cast<unsigned char>(letter));
    for (char c : machine.CommandLine()) {
        if (std::toupper(static_cast<unsigned char>(c)) == wanted) return true;
    }
    return false;
}

void DisplayMode(Machine& machine, bool& colour, bool& sound) {
    // Where a PC reads its equipment byte, the back end knows whether the
    // terminal can show colours.
    colour = machine.ColourDisplay();
    if (CommandLineHas(machine, 'M')) colour = false;
    if (CommandLineHas(machine, 'C')) colour = true;
    machine.screen.SetColourBurst(colour);
    sound = !CommandLineHas(machine, 'S');
}

}  // namespace hj
