#pragma once
// Signals while the terminal is taken over: the termination signals ask for an
// orderly end (platform/termination_signals.h), and a stuck program they end
// restores the terminal first; crash signals restore the terminal and then
// take their usual course. Nothing here ever waits long on a terminal that has
// stopped taking output (flow stopped, or nobody reading the other side).
#include <termios.h>

#include <cstddef>

namespace hj {

// Remembers how to put the terminal back (`fd` in the state `saved`) and
// installs the handlers. `screenFd`, when given, is a duplicate of `fd` that
// the terminal library draws through: from the first termination signal on it
// leads to /dev/null, so that a drawing blocked on the terminal returns and
// the orderly end (the saves first) goes on.
void InstallTerminalSignals(int fd, const termios& saved, int screenFd = -1);
// Puts the previous handlers back; the terminal is no longer ours.
void RemoveTerminalSignals();
// Points the screen's descriptor at /dev/null: nothing more drawn reaches the
// terminal. Safe in a signal handler.
void DetachScreen();
// Writes `bytes` to `fd` without blocking, waiting for room for at most
// `limit_s` in all; false when not all of it could be written. Safe in a
// signal handler.
bool WriteWithin(int fd, const char* bytes, std::size_t count, double limit_s);
// Everything that switches the terminal's special modes off again.
extern const char kTerminalResetSequence[];

}  // namespace hj
