#pragma once
// Signals while the game runs in a window: SIGINT, SIGTERM and SIGHUP ask for
// an orderly end, as in the terminal; more of them while it runs are ignored
// for the terminal's grace period, after which one ends the program at once.
namespace hj {

void InstallWindowSignals();
void RemoveWindowSignals();
// The termination signal received (the first of them), or 0.
int WindowSignalReceived();

}  // namespace hj
