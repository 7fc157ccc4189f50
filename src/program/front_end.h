#pragma once
// Which front end the program starts: a terminal or a window of its own.
namespace hj {

enum class FrontEnd { Terminal, Window };

// The environment variable that forces one: "window" or "terminal".
constexpr const char* kFrontEndVariable = "HOPJIG_SCREEN";

// `forced` is the variable's value (or null). Without it: a window when the
// program has no terminal on its input and output and a display is there (as
// when started from a desktop menu), the terminal otherwise.
FrontEnd ChooseFrontEnd(const char* forced, bool terminalAttached, bool displayAvailable);

}  // namespace hj
