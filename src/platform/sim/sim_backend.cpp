/*
 * Plays a scripted list of input into the machine against a virtual clock. Now and Sleep move the
 * clock, Poll hands over the events that have come due, and next_ marks the first one not yet
 * delivered. Both Poll and Sleep check the time limit, and they end a run by throwing SimRunEnded.
 */
#include "platform/sim/sim_backend.h"

#include <algorithm>

#include "platform/machine.h"

namespace hj {
namespace {
// Driver units of a cell: its centre, as a pointer resting on it.
int CellUnits(int cell) {
    return (cell - 1) * MouseDriver::kUnitsPerCell + MouseDriver::kUnitsPerCell / 2;
}
}  // namespace

SimBackend::SimBackend(SimOptions options) : options_(options) {}

void SimBackend::Add(Event event) {
    // The search starts at next_, so an event added with a time already past still lands among the
    // undelivered ones and comes out at the next Poll. Taking the upper bound keeps events of
    // equal time in the order they were added.
    auto at =
        std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(),
                         event.time_s, [](double time, const Event& e) { return time < e.time_s; });
    events_.insert(at, event);
}

void SimBackend::KeyAt(double time_s, int key) {
    Add({time_s, Kind::Key, key, 0, 0});
}

void SimBackend::TypeAt(double time_s, std::string_view text, double interval_s) {
    for (char c : text) {
        // Through unsigned char, so that bytes from 0x80 up give positive key codes.
        KeyAt(time_s, static_cast<unsigned char>(c));
        time_s += interval_s;
    }
}

void SimBackend::ClickAt(double time_s, int row, int col, double hold_s, int buttons) {
    Add({time_s, Kind::Mouse, CellUnits(col), CellUnits(row), buttons});
    Add({time_s + hold_s, Kind::Mouse, CellUnits(col), CellUnits(row), 0});
}

void SimBackend::TerminateAt(double time_s, int signal) {
    Add({time_s, Kind::Terminate, signal, 0, 0});
}

std::vector<Note> SimBackend::Tones() const {
    std::vector<Note> tones;
    for (const Note& note : notes_) {
        if (note.frequency_hz > 0) tones.push_back(note);
    }
    return tones;
}

double SimBackend::Now() {
    // Each read costs a little time, so a loop that only watches the clock still gets to its end.
    now_ += options_.stepPerClockRead_s;
    return now_;
}

void SimBackend::Poll(Machine& machine) {
    CheckTimeLimit();
    while (next_ < events_.size() && events_[next_].time_s <= now_) {
        const Event& event = events_[next_++];
        switch (event.kind) {
            case Kind::Key:
                machine.PushKey(event.a);
                break;
            case Kind::Mouse:
                mouseButtons_ = event.c;
                machine.mouse.Feed(event.a, event.b, mouseButtons_);
                break;
            case Kind::Terminate:
                machine.RequestTerminate(event.a);
                break;
        }
        idleAfterScript_s_ = 0;
    }
}

void SimBackend::Present(const TextScreen& screen, const MouseDriver& mouse) {
    ++presents_;
    if (presentHook_) presentHook_(screen, mouse);
}

void SimBackend::Sleep(double max_s) {
    double target = now_ + std::max(0.0, max_s);
    if (next_ < events_.size()) {
        // Sleep stops at the next event: at time 1.0 with an event at 1.2, Sleep(5) ends at 1.2.
        // An overdue event leaves the clock where it is, never turning it back. Only sleep after
        // the last event counts towards the idle limit.
        target = std::min(target, std::max(now_, events_[next_].time_s));
    } else {
        idleAfterScript_s_ += target - now_;
    }
    now_ = target;
    CheckTimeLimit();
    if (ScriptUsedUp() && idleAfterScript_s_ > options_.idleLimit_s) {
        throw SimRunEnded("the script is used up and the program keeps waiting");
    }
}

void SimBackend::CheckTimeLimit() const {
    if (now_ > options_.timeLimit_s) throw SimRunEnded("the virtual time limit was reached");
}

}  // namespace hj
