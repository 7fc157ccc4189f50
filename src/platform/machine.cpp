/*
 * Runs the machine's events from one place: DoEvents and Idle both enter CheckEvents, which polls
 * the back end, ends the program if asked, marks the timer trap, runs due handlers and presents
 * the screen. Input and handlers are kept apart: PushKey either queues a key or marks its trap as
 * pending, and the handler itself runs later in RunDueHandlers. InKey, NextKey and WaitMusic are
 * built on these two entry points, so each of them can run handlers or leave by ProgramTerminated.
 */
#include "platform/machine.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace hj {
namespace {

constexpr double kSecondsPerDay = 86400;
// Idle wakes this long after a clock tick, so the new tick is seen at once.
constexpr double kTickMargin_s = 1e-4;

// Clears a handler's running mark even when it ends by an exception.
class RunningMark {
  public:
    explicit RunningMark(bool& running) : running_(running) { running_ = true; }
    ~RunningMark() { running_ = false; }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

  private:
    bool& running_;
};

}  // namespace

// The index is a position in traps_, so this relies on Trap numbering F1 to F10 from 0 in key
// order: F3 is KeyF1 + 2 and gives 2. F11 and F12 fall through to -1 and stay ordinary keys.
int TrapIndexOfKey(int key) {
    if (key >= KeyF1 && key <= KeyF10) return key - KeyF1;
    switch (key) {
        case KeyUp:
            return static_cast<int>(Trap::Up);
        case KeyDown:
            return static_cast<int>(Trap::Down);
        case KeyLeft:
            return static_cast<int>(Trap::Left);
        case KeyRight:
            return static_cast<int>(Trap::Right);
        default:
            return -1;
    }
}

// The speaker is constructed before backend_ is bound, so its constructor must not ask this
// machine for the time.
Machine::Machine(Backend& backend, DataFiles dataFiles, std::string commandLine)
    : speaker(*this),
      files(std::move(dataFiles)),
      backend_(backend),
      commandLine_(std::move(commandLine)) {
    mouse.SetAvailable(backend_.MouseAvailable());
    // Counting starts here, so the first timer event is due one second after construction.
    lastTimerFire_ = Now();
}

double Machine::Now() {
    return backend_.Now();
}

// The remainder keeps the result below 86400 when the program runs past midnight, and the
// correction after it covers a negative time of day. Rounding down to a whole tick makes the value
// move in steps.
double Machine::Timer() {
    double timeOfDay = std::fmod(backend_.TimeOfDayAtZero() + Now(), kSecondsPerDay);
    if (timeOfDay < 0) timeOfDay += kSecondsPerDay;
    return std::floor(timeOfDay * Speaker::kTicksPerSecond) / Speaker::kTicksPerSecond;
}

std::string Machine::TimeText(double seconds) {
    double hours = std::floor(seconds / 3600);
    if (hours > 99) hours = 0;
    // Each part is rounded down before printing, since %02.0f rounds to nearest and could show 60
    // seconds. For 3725.9 the hours are 1, the rest is 125, and the text is 01:02:05.
    const double rest = std::floor(seconds - hours * 3600);
    const double minutes = std::floor(rest / 60);
    const double secs = std::floor(rest - minutes * 60);
    char text[32];
    std::snprintf(text, sizeof text, "%02.0f:%02.0f:%02.0f", hours, minutes, secs);
    return text;
}

void Machine::Randomize(std::uint32_t seed) {
    randomSeed_ = seed;
    random_.seed(seed);
}

// The early return also avoids a remainder by zero, and it draws nothing, so the random sequence
// does not advance for n of 1 or less.
int Machine::RandomNumber(int n) {
    if (n <= 1) return 1;
    return 1 + static_cast<int>(random_() % static_cast<std::uint32_t>(n));
}

int Machine::InKey() {
    DoEvents();
    if (keys_.empty()) return kNoKey;
    const int key = keys_.front();
    keys_.pop_front();
    return key;
}

// Polls directly instead of through CheckEvents, so no handler runs and no termination is thrown
// here. A trapped key arriving in this poll still marks its trap, which clearing keys_ does not
// undo.
void Machine::FlushKeys() {
    // Input still on its way counts as typed ahead too; clicks go with the keys.
    backend_.Poll(*this);
    keys_.clear();
    mouse.DiscardClicks();
}

void Machine::PushKey(int key) {
    const int trap = TrapIndexOfKey(key);
    // A held trap takes the key as well, so it does not reach the buffer. Several presses before
    // the next check leave one pending mark and cause one run.
    if (trap >= 0 && traps_[trap].mode != TrapMode::Off) {
        Occur(trap);
        return;
    }
    if (keys_.size() < kKeyBufferSize) keys_.push_back(key);  // a full buffer drops keys
}

void Machine::BindTrap(Trap trap, std::function<void()> handler) {
    traps_[static_cast<int>(trap)].handler = std::move(handler);
}

// The infinite past set below makes the elapsed time infinite, so CheckEvents cannot take its
// early return. The handler is not called from here.
void Machine::SetTrap(Trap trap, TrapMode mode) {
    TrapSlot& slot = traps_[static_cast<int>(trap)];
    slot.mode = mode;
    if (mode == TrapMode::Off) slot.pending = false;
    // A held occurrence runs at the very next event check.
    if (mode == TrapMode::On && slot.pending) lastPoll_ = -std::numeric_limits<double>::infinity();
}

TrapMode Machine::TrapState(Trap trap) const {
    return traps_[static_cast<int>(trap)].mode;
}

void Machine::DoEvents() {
    CheckEvents(false);
}

void Machine::Idle() {
    CheckEvents(true);
    const double now = Now();
    // The clock is read after the check because handlers may have used up the time; a wake-up
    // already past then becomes a sleep of zero.
    backend_.Sleep(std::max(0.0, NextWakeUp(now) - now));
}

void Machine::WaitMusic() {
    while (speaker.NotesQueued() > 0) Idle();
}

// InKey's own check may be skipped by the poll interval, but Idle's is not, so a key it brings in
// is found on the next round.
int Machine::NextKey() {
    for (;;) {
        if (const int key = InKey()) return key;
        Idle();
    }
}

// The first signal is kept and later ones are ignored. Nothing is thrown here; that waits for an
// event check.
void Machine::RequestTerminate(int signal) {
    if (terminateSignal_ == 0) terminateSignal_ = signal;
}

void Machine::CheckEvents(bool idling) {
    const double coarse = backend_.CoarseNow();
    if (!idling && coarse - lastPoll_ < kPollInterval_s) return;
    // Set before polling and handlers, so a handler that calls DoEvents within the poll interval
    // returns at once.
    lastPoll_ = coarse;
    const double now = Now();
    backend_.Poll(*this);
    CheckTerminate();
    if (now - lastTimerFire_ >= 1.0) {
        // Restarting from now, not from the due time, means a stall of five seconds yields one
        // timer event instead of five.
        lastTimerFire_ = now;
        Occur(static_cast<int>(Trap::Timer));
    }
    RunDueHandlers();
    PresentIfChanged(Now(), idling);
}

void Machine::Occur(int trapIndex) {
    if (traps_[trapIndex].mode != TrapMode::Off) traps_[trapIndex].pending = true;
}

// Goes in trap order, F1 first. The pending mark is cleared before the call, so an occurrence
// during the handler is kept for a later check. The running mark stops a handler from nesting in
// itself, while other traps may still run inside its event checks.
void Machine::RunDueHandlers() {
    for (TrapSlot& slot : traps_) {
        if (!slot.pending || slot.mode != TrapMode::On || slot.running) continue;
        slot.pending = false;
        if (!slot.handler) continue;
        RunningMark mark(slot.running);
        slot.handler();
    }
}

// After EndNow the signal is still set but the hook is gone, so the next check throws without
// running it again.
void Machine::CheckTerminate() {
    if (terminateSignal_ == 0 || terminating_) return;
    RunTerminateHook();
    throw ProgramTerminated(terminateSignal_);
}

void Machine::RunTerminateHook() {
    if (!terminateHook_) return;
    terminating_ = true;  // the hook's own event checks do not run it again
    // Taken out of the member before the call, so a later request finds no hook to repeat.
    auto hook = std::move(terminateHook_);
    terminateHook_ = nullptr;
    hook();
    terminating_ = false;
}

void Machine::EndNow(int signal) {
    RequestTerminate(signal);
    if (!terminating_) RunTerminateHook();
}

void Machine::SaveNow() {
    if (!saveHook_ || terminating_ || terminateSignal_ != 0) return;
    saveHook_();
}

// A change held back by the frame limit is not lost: the generations still differ at the next
// check. When idling the limit is ignored, because the machine is about to sleep with the change
// unseen.
void Machine::PresentIfChanged(double now, bool idling) {
    const bool changed =
        screen.Generation() != presentedScreen_ || mouse.Generation() != presentedMouse_;
    if (!changed || (!idling && now - lastPresent_ < kPresentInterval_s)) return;
    backend_.Present(screen, mouse);
    presentedScreen_ = screen.Generation();
    presentedMouse_ = mouse.Generation();
    lastPresent_ = now;
}

// Takes the earliest of several wake-up times. The tick is found in time of day and converted back
// to machine seconds; adding 1 after rounding down picks a later tick even when now falls exactly
// on one.
double Machine::NextWakeUp(double now) {
    double wake = now + kMaxIdle_s;
    const double timeOfDay = backend_.TimeOfDayAtZero() + now;
    const double nextTick =
        (std::floor(timeOfDay * Speaker::kTicksPerSecond) + 1) / Speaker::kTicksPerSecond;
    wake = std::min(wake, nextTick - backend_.TimeOfDayAtZero() + kTickMargin_s);
    wake = std::min(wake, lastTimerFire_ + 1.0);
    // A note end already past is left out, since it would make each sleep zero and turn waiting
    // into a busy loop.
    if (speaker.NextNoteEnd() > now) wake = std::min(wake, speaker.NextNoteEnd());
    return wake;
}

}  // namespace hj
