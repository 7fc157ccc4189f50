#pragma once
// The simulated machine for whole-program tests: a virtual clock, input
// scripted at virtual times, and a record of every note played.
#include <csignal>
#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/speaker.h"

namespace hj {

// Ends a simulated run: the script is used up and the program keeps waiting,
// or the virtual time limit is reached. Thrown out of Idle and DoEvents.
class SimRunEnded : public std::exception {
  public:
    explicit SimRunEnded(std::string reason) : reason_(std::move(reason)) {}
    const char* what() const noexcept override { return reason_.c_str(); }

  private:
    std::string reason_;
};

struct SimOptions {
    bool colourDisplay = true;
    bool mouseAvailable = true;
    double timeOfDayAtZero_s = 12 * 3600.0;  // the clock starts at noon
    double stepPerClockRead_s = 10e-6;       // every look at the clock moves it on this much
    double idleLimit_s = 30;  // idling this long after the last scripted input ends the run
    double timeLimit_s = 48 * 3600.0;  // no run goes on beyond this virtual time
    std::size_t residentBytes = 1 << 20;
};

class SimBackend : public Backend, public AudioSink {
  public:
    explicit SimBackend(SimOptions options = {});

    // The script. Times are virtual machine seconds; rows and columns from 1.
    void KeyAt(double time_s, int key);
    void TypeAt(double time_s, std::string_view text, double interval_s = 0.05);
    // Moves the pointer to the cell, presses `buttons` and releases after `hold_s`.
    void ClickAt(double time_s, int row, int col, double hold_s = 0.1, int buttons = 1);
    void TerminateAt(double time_s, int signal = SIGTERM);
    bool ScriptUsedUp() const { return next_ == events_.size(); }

    // What was played: every tone and rest, in the order queued.
    const std::vector<Note>& Notes() const { return notes_; }
    std::vector<Note> Tones() const;  // the notes with a frequency
    int Presents() const { return presents_; }
    // Called with the screen every time the machine presents it.
    void SetPresentHook(std::function<void(const TextScreen&, const MouseDriver&)> hook) {
        presentHook_ = std::move(hook);
    }
    double VirtualTime() const { return now_; }

    // Backend.
    double Now() override;
    double TimeOfDayAtZero() override { return options_.timeOfDayAtZero_s; }
    void Poll(Machine& machine) override;
    void Present(const TextScreen& screen, const MouseDriver& mouse) override;
    void Sleep(double max_s) override;
    bool ColourDisplay() override { return options_.colourDisplay; }
    bool MouseAvailable() override { return options_.mouseAvailable; }
    std::size_t ResidentBytes() override { return options_.residentBytes; }

    // AudioSink.
    void Queue(const Note& note) override { notes_.push_back(note); }

  private:
    enum class Kind { Key, Mouse, Terminate };
    struct Event {
        double time_s;
        Kind kind;
        int a, b, c;  // key; or x, y, buttons; or signal
    };
    void Add(Event event);
    void CheckTimeLimit() const;

    SimOptions options_;
    double now_ = 0;
    std::vector<Event> events_;  // sorted by time, stable for equal times
    std::size_t next_ = 0;
    int mouseButtons_ = 0;
    double idleAfterScript_s_ = 0;
    std::vector<Note> notes_;
    int presents_ = 0;
    std::function<void(const TextScreen&, const MouseDriver&)> presentHook_;
};

}  // namespace hj
