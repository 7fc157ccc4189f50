#pragma once
// Signals while the terminal is taken over: the termination signals ask for an
// orderly end (platform/termination_signals.h), and a stuck program they end
// restores the terminal first; crash signals restore the terminal and then
// take their usual course.
#include <termios.h>

namespace hj {

// Remembers how to put the terminal back (`fd` in the state `saved`) and
// installs the handlers.
void InstallTerminalSignals(int fd, const termios& saved);
// Puts the previous handlers back; the terminal is no longer ours.
void RemoveTerminalSignals();
// Everything that switches the terminal's special modes off again.
extern const char kTerminalResetSequence[];

}  // namespace hj
