#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "platform/backend.h"
#include "platform/data_files.h"
#include "platform/keys.h"
#include "platform/mouse_driver.h"
#include "platform/speaker.h"
#include "platform/text_screen.h"

namespace hj {

// The event traps: the fourteen key traps, the one-second timer and the music event.
enum class Trap : int {
    F1 = 0, F2, F3, F4, F5, F6, F7, F8, F9, F10,
    Up, Down, Left, Right,
    Timer,
    Music,
};
constexpr int kTrapCount = 16;
enum class TrapMode { Off, On, Held };

// The DOS-like machine the game is written against. One thread; event
// handlers run only inside DoEvents().
class Machine {
public:
    Machine(Backend& backend, DataFiles files, std::string commandLine);

    TextScreen screen;
    Speaker speaker;
    MouseDriver mouse;
    DataFiles files;

    const std::string& CommandLine() const { return commandLine_; }

    // Clock: time of day in seconds since midnight at clock-tick resolution.
    double Timer();
    static std::string TimeText(double secondsSinceMidnight);  // "hh:mm:ss"
    std::string TimeText() { return TimeText(Timer()); }
    double Now();  // monotonic machine seconds, unrounded

    // Keyboard.
    int InKey();            // non-blocking: kNoKey, a character, or an extended key
    void FlushKeys();       // discards typed-ahead keys
    void PushKey(int key);  // back-end side: a trapped key goes to its trap

    // Event traps.
    void BindTrap(Trap trap, std::function<void()> handler);
    void SetTrap(Trap trap, TrapMode mode);
    TrapMode TrapState(Trap trap) const;

    // The one event check: input, due handlers, the screen. Cheap enough to call
    // inside the search.
    void DoEvents();
    // An event check for waiting loops: also lets the machine idle briefly.
    void Idle();
    // Waits (servicing events) until the speaker has no notes queued.
    void WaitMusic();
    // Waits (servicing events) for a key and returns it.
    int WaitKey();

    bool ColourDisplay() { return backend_.ColourDisplay(); }
    std::size_t ResidentBytes() { return backend_.ResidentBytes(); }
    Backend& backend() { return backend_; }

private:
    Backend& backend_;
    std::string commandLine_;
    std::deque<int> keys_;
    struct TrapSlot {
        std::function<void()> handler;
        TrapMode mode = TrapMode::Off;
        bool pending = false;
        bool running = false;
    };
    std::array<TrapSlot, kTrapCount> traps_;
    double lastTimerFire_ = 0;
};

}  // namespace hj
