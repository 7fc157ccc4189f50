#pragma once
// Signals while the terminal is taken over: SIGINT, SIGTERM and SIGHUP ask for
// an orderly end, and more of them while it runs are ignored for a few seconds
// (after that one ends the program at once); crash signals restore the
// terminal and then take their usual course.
#include <termios.h>

namespace hj {

// Once an orderly end has begun, further termination signals are ignored this
// long, so that the saves are never cut short: closing a terminal window sends
// two hangups at once (the shell passes one on and the kernel sends another),
// and Ctrl+C is often pressed twice. A program that has not ended by then is
// stuck, and the next signal ends it at once.
constexpr double kOrderlyEndGrace_s = 5.0;

// Remembers how to put the terminal back (`fd` in the state `saved`) and
// installs the handlers.
void InstallTerminalSignals(int fd, const termios& saved);
// Puts the previous handlers back; the terminal is no longer ours.
void RemoveTerminalSignals();
// The termination signal received (the first of them), or 0.
int TerminateSignalReceived();
// Everything that switches the terminal's special modes off again.
extern const char kTerminalResetSequence[];

}  // namespace hj
