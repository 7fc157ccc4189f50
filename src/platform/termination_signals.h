#pragma once
// SIGINT, SIGTERM and SIGHUP while a back end runs on the real machine: the
// first asks for an orderly end, more of them are ignored for a few seconds
// while that end runs, and one after that ends the program at once.
namespace hj {

// Once an orderly end has begun, further termination signals are ignored this
// long, so that the saves are never cut short: closing a terminal window sends
// two hangups at once (the shell passes one on and the kernel sends another),
// and Ctrl+C is often pressed twice. A program that has not ended by then is
// stuck, and the next signal ends it at once.
constexpr double kOrderlyEndGrace_s = 5.0;

// Runs inside a signal handler, so it may do only what is async-signal-safe.
using SignalHook = void (*)();
// Runs just before a signal ends a stuck program.
using BeforeEndingHook = SignalHook;

// Installs the handlers (each blocks the others while it runs) and forgets any
// signal received before. `atFirst` runs when the first signal comes, before
// the program has noticed it.
void InstallTerminationSignals(BeforeEndingHook beforeEnding = nullptr,
                               SignalHook atFirst = nullptr);
// Puts the previous handlers back.
void RemoveTerminationSignals();
// The termination signal received (the first of them), or 0.
int TerminationSignalReceived();

}  // namespace hj
