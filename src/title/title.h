#pragma once
// TITLE: the title screen shown at start-up.
#include <string_view>

namespace hj {

class Machine;

constexpr std::string_view kTitlePrompt = "PRESS SPACE BAR TO BEGIN-";

// Shows the title screen and returns once a key has been pressed; the key is
// consumed. `title` is the product's title line.
void TitleScreen(Machine& machine, bool colour, bool sound, std::string_view title);

// One step of the spinner after the prompt: the next of its four characters,
// in a random bright colour in colour mode, then a wait for the next clock tick.
void SpinStep(Machine& machine, bool colour, int& spinIndex);

}  // namespace hj
