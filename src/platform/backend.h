#pragma once
#include <cstddef>

namespace hj {

class Machine;
class TextScreen;
class MouseDriver;

// What a back end (terminal, simulated) provides to the machine.
class Backend {
  public:
    virtual ~Backend() = default;
    // Monotonic machine time in seconds.
    virtual double Now() = 0;
    // The same clock, cheaper to read and a few milliseconds coarse: it only
    // decides whether an event check is due.
    virtual double CoarseNow() { return Now(); }
    // Seconds since midnight (local time) at machine time 0.
    virtual double TimeOfDayAtZero() = 0;
    // Delivers pending input: machine.PushKey(...) and machine.mouse.Feed(...);
    // a termination signal becomes machine.RequestTerminate(...).
    virtual void Poll(Machine& machine) = 0;
    // Shows the screen (and the mouse pointer) if anything changed.
    virtual void Present(const TextScreen& screen, const MouseDriver& mouse) = 0;
    // Lets the machine idle until input arrives or `max_s` seconds have passed.
    virtual void Sleep(double max_s) = 0;
    // The initial display type where a PC would read the BIOS equipment byte.
    virtual bool ColourDisplay() = 0;
    // Whether a pointing device can stand in for a mouse driver.
    virtual bool MouseAvailable() = 0;
    // Resident memory of the program in bytes (trace display).
    virtual std::size_t ResidentBytes() = 0;
};

}  // namespace hj
