#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <random>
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
    F1 = 0,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    Up,
    Down,
    Left,
    Right,
    Timer,
    Music,
};
constexpr int kTrapCount = 16;
enum class TrapMode { Off, On, Held };

// The key trap a key belongs to, or -1 for a key without one.
int TrapIndexOfKey(int key);

// Thrown out of DoEvents once the program has been asked to end (SIGINT,
// SIGTERM, SIGHUP) and the terminate hook has run; main catches it.
class ProgramTerminated : public std::exception {
  public:
    explicit ProgramTerminated(int signal) : signal_(signal) {}
    int Signal() const { return signal_; }
    const char* what() const noexcept override { return "program terminated"; }

  private:
    int signal_;
};

// The DOS-like machine the game is written against. One thread; event
// handlers run only inside DoEvents().
class Machine {
  public:
    Machine(Backend& backend, DataFiles files, std::string commandLine);
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    TextScreen screen;
    Speaker speaker;
    MouseDriver mouse;
    DataFiles files;

    const std::string& CommandLine() const { return commandLine_; }

    // Clock: time of day in seconds since midnight at clock-tick resolution.
    double Timer();
    // hh:mm:ss of a count of seconds (hours shown as 00 beyond 99).
    static std::string TimeText(double seconds);
    std::string TimeText() { return TimeText(Timer()); }
    double Now();  // monotonic machine seconds, unrounded

    // The machine's random generator (the title screen's spinner colours).
    void Randomize(std::uint32_t seed);
    std::uint32_t RandomSeed() const { return randomSeed_; }
    int RandomNumber(int n);  // a whole number from 1 to n

    // Keyboard. InKey runs an event check first, as every statement of the
    // program is followed by one.
    int InKey();            // non-blocking: kNoKey, a character, or an extended key
    void FlushKeys();       // discards typed-ahead keys and clicks
    void PushKey(int key);  // back-end side: a trapped key goes to its trap
    static constexpr std::size_t kKeyBufferSize = 64;

    // Event traps. A key whose trap is on runs its handler instead of entering
    // the buffer; a held trap keeps one occurrence and runs it when switched on;
    // switching a trap off discards a held occurrence. While a handler runs its
    // own trap is held.
    void BindTrap(Trap trap, std::function<void()> handler);
    void SetTrap(Trap trap, TrapMode mode);
    TrapMode TrapState(Trap trap) const;

    // The one event check: input, due handlers, the screen. Costs a clock read
    // when called again within a few milliseconds, so the search may call it often.
    void DoEvents();
    // An event check for waiting loops: also lets the machine idle briefly
    // (until input, the next clock tick, the next timer event or note end).
    void Idle();
    // Waits (servicing events) until the speaker has no notes queued.
    void WaitMusic();
    // Waits (servicing events) for a key and returns it.
    int NextKey();

    // Orderly end on SIGINT, SIGTERM or SIGHUP: the back end calls
    // RequestTerminate; the next DoEvents runs the hook once (the game saves
    // itself there) and then throws ProgramTerminated.
    void RequestTerminate(int signal);
    bool TerminateRequested() const { return terminateSignal_ != 0; }
    void SetTerminateHook(std::function<void()> hook) { terminateHook_ = std::move(hook); }
    // An end from outside that cannot wait for the next event check (a web
    // page being closed): runs the hook now, as that check would, and leaves
    // the end requested. Call it only where an event check could run.
    void EndNow(int signal);
    // A save from outside that must not end the program (a web page hidden,
    // which the browser may then end unseen): runs the save hook now, and the
    // program goes on. Call it only where an event check could run. Nothing
    // happens once the end has been requested.
    void SetSaveHook(std::function<void()> hook) { saveHook_ = std::move(hook); }
    void SaveNow();

    bool ColourDisplay() { return backend_.ColourDisplay(); }
    std::size_t ResidentBytes() { return backend_.ResidentBytes(); }
    Backend& backend() { return backend_; }

    // How often the back end is polled and the screen presented at most.
    static constexpr double kPollInterval_s = 0.002;
    static constexpr double kPresentInterval_s = 1.0 / 60.0;
    // Longest single idle sleep: one clock tick.
    static constexpr double kMaxIdle_s = 1.0 / Speaker::kTicksPerSecond;

  private:
    void CheckEvents(bool idling);
    void Occur(int trapIndex);
    void RunDueHandlers();
    void CheckTerminate();
    void RunTerminateHook();
    void PresentIfChanged(double now, bool idling);
    double NextWakeUp(double now);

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
    double lastPoll_ = -1;
    double lastPresent_ = -1;
    std::uint64_t presentedScreen_ = ~std::uint64_t{0};
    std::uint64_t presentedMouse_ = ~std::uint64_t{0};
    std::uint32_t randomSeed_ = 0;
    std::mt19937 random_;
    int terminateSignal_ = 0;
    bool terminating_ = false;
    std::function<void()> terminateHook_;
    std::function<void()> saveHook_;
};

}  // namespace hj
