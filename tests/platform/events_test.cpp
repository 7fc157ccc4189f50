// Key traps, the timer trap, DoEvents and idling on the simulated machine.
#include <gtest/gtest.h>

#include <vector>

#include "platform/machine.h"
#include "platform/sim/sim_machine.h"

namespace hj {
namespace {

// Moves the virtual clock on without an event check, like a long computation.
void Compute(SimMachine& sim, double seconds) {
    sim.backend.Sleep(seconds);
}

// A key whose trap is on goes to the handler instead of the buffer, while x, which has no trap, is
// buffered. The second InKey finding nothing proves that F2 was not also stored.
TEST(KeyTrapTest, OnRunsTheHandlerAndKeepsTheKeyOutOfTheBuffer) {
    SimMachine sim;
    Machine& m = sim.machine;
    int runs = 0;
    m.BindTrap(Trap::F2, [&] { ++runs; });
    m.SetTrap(Trap::F2, TrapMode::On);
    // Keys are scripted at points of virtual time, so the loop has to idle past 0.2 before both
    // have arrived.
    sim.backend.KeyAt(0.1, KeyF(2));
    sim.backend.KeyAt(0.2, 'x');
    while (m.Now() < 0.3) m.Idle();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(m.InKey(), 'x');
    EXPECT_EQ(m.InKey(), kNoKey);
}

TEST(KeyTrapTest, OffLetsTheKeyIntoTheBuffer) {
    SimMachine sim;
    Machine& m = sim.machine;
    int runs = 0;
    m.BindTrap(Trap::Up, [&] { ++runs; });
    m.SetTrap(Trap::Up, TrapMode::Off);
    sim.backend.KeyAt(0.1, KeyUp);
    // No idle loop is needed before this call: NextKey itself waits until the key scripted for 0.1
    // arrives.
    EXPECT_EQ(m.NextKey(), KeyUp);
    EXPECT_EQ(runs, 0);
}

TEST(KeyTrapTest, HeldKeepsOneOccurrenceUntilSwitchedOn) {
    SimMachine sim;
    Machine& m = sim.machine;
    int runs = 0;
    m.BindTrap(Trap::F7, [&] { ++runs; });
    m.SetTrap(Trap::F7, TrapMode::Held);
    sim.backend.KeyAt(0.1, KeyF(7));
    sim.backend.KeyAt(0.2, KeyF(7));
    while (m.Now() < 0.3) m.Idle();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(m.InKey(), kNoKey) << "a held key does not reach the buffer";
    m.SetTrap(Trap::F7, TrapMode::On);
    // Switching the trap on makes the remembered press due; this event check is where the handler
    // is sure to have run.
    m.DoEvents();
    EXPECT_EQ(runs, 1);
    m.Idle();
    EXPECT_EQ(runs, 1) << "two presses while held are one occurrence";

    // Switching a held trap off forgets its occurrence.
    m.SetTrap(Trap::F7, TrapMode::Held);
    sim.backend.KeyAt(0.5, KeyF(7));
    while (m.Now() < 0.6) m.Idle();
    m.SetTrap(Trap::F7, TrapMode::Off);
    m.SetTrap(Trap::F7, TrapMode::On);
    m.Idle();
    EXPECT_EQ(runs, 1);
}

// The first run lasts from about 0.1 to 2.6, as its handler idles for 2.5 seconds. The presses at
// 0.5 and 0.6 fall inside it and merge into one repeat, which starts only after the first run has
// returned and ends at about 5.1, before the loop stops at 6.
TEST(KeyTrapTest, AHandlerIsNotReenteredButItsRepeatRunsAfterwards) {
    SimMachine sim;
    Machine& m = sim.machine;
    int depth = 0, maxDepth = 0, runs = 0, timerRuns = 0, timerInsideF1 = 0;
    m.BindTrap(Trap::F1, [&] {
        ++runs;
        ++depth;
        // Nested runs would raise the depth above 1, so the maximum shows whether the handler was
        // ever entered again before it returned.
        maxDepth = std::max(maxDepth, depth);
        const double until = m.Now() + 2.5;  // a dialog that waits, servicing events
        while (m.Now() < until) m.Idle();
        --depth;
    });
    // Only the trap whose handler is running is held. The timer has a trap of its own, so it still
    // fires at about 1 and 2 seconds, both within the first F1 run.
    m.BindTrap(Trap::Timer, [&] {
        ++timerRuns;
        if (depth > 0) ++timerInsideF1;
    });
    m.SetTrap(Trap::F1, TrapMode::On);
    m.SetTrap(Trap::Timer, TrapMode::On);
    sim.backend.KeyAt(0.1, KeyF1);
    sim.backend.KeyAt(0.5, KeyF1);  // inside the first run
    sim.backend.KeyAt(0.6, KeyF1);
    while (m.Now() < 6) m.Idle();
    EXPECT_EQ(maxDepth, 1);
    EXPECT_EQ(runs, 2) << "presses during the handler are held as one occurrence";
    EXPECT_GE(timerInsideF1, 2) << "the timer fires inside a key handler's dialog";
    EXPECT_EQ(m.TrapState(Trap::F1), TrapMode::On);
}

// Switching its own trap back on inside the handler must not bring the same key press up again,
// neither at the event check in the handler nor at those that follow.
TEST(KeyTrapTest, HandlerMaySwitchItsOwnTrapOffAndOnWithoutRunningTwice) {
    SimMachine sim;
    Machine& m = sim.machine;
    int runs = 0;
    m.BindTrap(Trap::F1, [&] {
        ++runs;
        m.SetTrap(Trap::F1, TrapMode::Off);
        m.Idle();
        m.SetTrap(Trap::F1, TrapMode::On);
        m.Idle();
    });
    m.SetTrap(Trap::F1, TrapMode::On);
    sim.backend.KeyAt(0, KeyF1);
    // Twenty further checks give a wrongly remembered press every chance to run the handler a
    // second time.
    for (int i = 0; i < 20; ++i) m.Idle();
    EXPECT_EQ(runs, 1);
}

TEST(KeyTrapTest, EachKeyFindsItsOwnTrap) {
    SimMachine sim;
    Machine& m = sim.machine;
    std::vector<int> ran;
    // The order matters: key i must belong to the trap whose enumerator has the value i, because
    // the loop below casts the index to Trap.
    const int keys[] = {KeyF1,   KeyF(2), KeyF(3), KeyF(4), KeyF(5), KeyF(6), KeyF(7),
                        KeyF(8), KeyF(9), KeyF10,  KeyUp,   KeyDown, KeyLeft, KeyRight};
    for (int i = 0; i < 14; ++i) {
        // The index is captured by value, so each handler records its own number; captured by
        // reference it would refer to a loop variable that is gone when the handler runs.
        m.BindTrap(static_cast<Trap>(i), [&ran, i] { ran.push_back(i); });
        m.SetTrap(static_cast<Trap>(i), TrapMode::On);
        // The keys come a tenth of a second apart, the last at 1.4, so all are delivered before
        // the wait ends at 2.
        sim.backend.KeyAt(0.1 * (i + 1), keys[i]);
    }
    while (m.Now() < 2) m.Idle();
    ASSERT_EQ(ran.size(), 14u);
    for (int i = 0; i < 14; ++i) EXPECT_EQ(ran[i], i);
    EXPECT_EQ(TrapIndexOfKey(KeyHome), -1);
    EXPECT_EQ(TrapIndexOfKey('a'), -1);
}

// Seconds that pass without an event check are not counted up: after 5.5 seconds a single run is
// due, not five.
TEST(TimerTrapTest, FiresAtMostOncePerCheckAndDoesNotMakeUpMissedSeconds) {
    SimMachine sim;
    Machine& m = sim.machine;
    int runs = 0;
    m.BindTrap(Trap::Timer, [&] { ++runs; });
    m.SetTrap(Trap::Timer, TrapMode::On);
    Compute(sim, 5.5);  // five seconds without an event check
    m.Idle();
    EXPECT_EQ(runs, 1);
    m.Idle();
    m.Idle();
    EXPECT_EQ(runs, 1) << "less than a second since it fired";
    // One more second has now passed since the trap fired, so it is due again.
    Compute(sim, 1.0);
    m.DoEvents();
    EXPECT_EQ(runs, 2);
}

TEST(TimerTrapTest, FiresEverySecondWhileWaiting) {
    SimMachine sim;
    Machine& m = sim.machine;
    std::vector<double> times;
    m.BindTrap(Trap::Timer, [&] { times.push_back(m.Now()); });
    // Stopping half a second after the tenth firing keeps the count at ten, even if the firings
    // drift slightly.
    m.SetTrap(Trap::Timer, TrapMode::On);
    while (m.Now() < 10.5) m.Idle();
    ASSERT_EQ(times.size(), 10u);
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_NEAR(times[i] - times[i - 1], 1.0, 0.01);
    }
}

// While the trap is off, seconds are dropped; while it is held, the three that pass shrink to one
// occurrence, which runs once the trap is on.
TEST(TimerTrapTest, OffDiscardsAndHeldKeepsOne) {
    SimMachine sim;
    Machine& m = sim.machine;
    int runs = 0;
    m.BindTrap(Trap::Timer, [&] { ++runs; });
    while (m.Now() < 3) m.Idle();  // off: nothing remembered
    m.SetTrap(Trap::Timer, TrapMode::Held);
    while (m.Now() < 6) m.Idle();
    EXPECT_EQ(runs, 0);
    m.SetTrap(Trap::Timer, TrapMode::On);
    m.DoEvents();
    EXPECT_EQ(runs, 1);
}

// No handler is bound here: the trap must still keep its mode, and an event check must get past
// it.
TEST(TimerTrapTest, MusicTrapIsAccepted) {
    SimMachine sim;
    sim.machine.SetTrap(Trap::Music, TrapMode::On);
    sim.machine.Idle();
    EXPECT_EQ(sim.machine.TrapState(Trap::Music), TrapMode::On);
    sim.machine.SetTrap(Trap::Music, TrapMode::Off);
}

TEST(FlushKeysTest, DropsTypedAheadKeysAndClicksEvenThoseNotYetDelivered) {
    SimMachine sim;
    Machine& m = sim.machine;
    m.mouse.Reset();
    sim.backend.KeyAt(0.1, 'a');
    sim.backend.ClickAt(0.1, 5, 5, 0.1);
    while (m.Now() < 0.3) m.Idle();
    // Typed during a long computation: not yet read when the discard comes.
    sim.backend.KeyAt(0.35, 'b');
    sim.backend.ClickAt(0.35, 6, 6, 0);
    Compute(sim, 0.5);
    // At this point a and the first click have been taken in, while b and the second click still
    // wait in the backend, since Compute makes no event check. The discard has to reach both
    // places.
    m.FlushKeys();
    // The count starts at -1 so that the check for 0 passes only if Status really wrote it.
    int buttons = -1, x = 0, y = 0;
    m.mouse.Status(buttons, x, y);
    EXPECT_EQ(buttons, 0);
    EXPECT_EQ(m.InKey(), kNoKey);

    // What comes afterwards is kept.
    sim.backend.ClickAt(m.Now() + 0.1, 7, 7, 0);
    sim.backend.KeyAt(m.Now() + 0.1, 'c');
    while (m.Now() < 1.2) m.Idle();
    m.mouse.Status(buttons, x, y);
    EXPECT_EQ(buttons, 1);
    // Status hands out a click once: the call before reported it, so this one finds none.
    m.mouse.Status(buttons, x, y);
    EXPECT_EQ(buttons, 0);
    EXPECT_EQ(m.InKey(), 'c');
}

TEST(DoEventsTest, FrequentChecksPollRarelyAndPresentAtMostSixtyTimesASecond) {
    SimOptions options;
    // Small clock steps let very many checks fit into one virtual second, as in a busy loop that
    // never idles.
    options.stepPerClockRead_s = 1e-6;
    SimMachine sim("", options);
    Machine& m = sim.machine;
    int i = 0;
    while (m.Now() < 1.0) {
        m.screen.Locate(1, 1);
        m.screen.Print(std::to_string(i++));  // the screen changes at every check
        m.DoEvents();
    }
    EXPECT_GT(i, 100000);
    // Sixty a second, plus one for the screen shown at the very start. The lower bound below makes
    // sure that a program which never idles still gets its screen shown.
    EXPECT_LE(sim.backend.Presents(), 61);
    EXPECT_GE(sim.backend.Presents(), 50);
}

TEST(DoEventsTest, IdlePresentsAChangedScreenAtOnce) {
    SimMachine sim;
    // This first wait shows the initial screen, so that the count taken next is a settled one.
    sim.machine.Idle();
    const int before = sim.backend.Presents();
    sim.machine.Idle();
    EXPECT_EQ(sim.backend.Presents(), before) << "nothing changed";
    sim.machine.screen.Print("X");
    sim.machine.Idle();
    EXPECT_EQ(sim.backend.Presents(), before + 1);
}

TEST(DoEventsTest, IdleWakesAtEveryClockTick) {
    SimMachine sim;
    Machine& m = sim.machine;
    int ticks = 0;
    double last = m.Timer();
    while (m.Now() < 1.0) {
        m.Idle();
        // An Idle that slept across two ticks would be counted as one change, so the total near
        // 18.2 a second shows that none is slept through.
        if (m.Timer() != last) {
            ++ticks;
            last = m.Timer();
        }
    }
    EXPECT_NEAR(ticks, 18, 1);
}

TEST(TerminateTest, TheHookRunsOnceAndTheProgramEnds) {
    SimMachine sim;
    Machine& m = sim.machine;
    int hookRuns = 0;
    m.SetTerminateHook([&] {
        ++hookRuns;
        m.Idle();  // the hook may wait (for music, say) without running itself again
    });
    sim.backend.TerminateAt(1.0);
    try {
        // The loop has no exit of its own; only the exception thrown by Idle leaves it.
        for (;;) m.Idle();
    } catch (const ProgramTerminated& end) {
        EXPECT_EQ(end.Signal(), SIGTERM);
    }
    EXPECT_EQ(hookRuns, 1);
    EXPECT_TRUE(m.TerminateRequested());
    // The end is lasting: each later wait throws again, but the hook is not run a second time.
    EXPECT_THROW(m.Idle(), ProgramTerminated);
    EXPECT_EQ(hookRuns, 1);
}

// A web page being closed saves at once, from where the game waits: the hook
// runs there and then, once, and the next event check ends the program.
TEST(TerminateTest, AnEndNowRunsTheHookAtOnce) {
    SimMachine sim;
    Machine& m = sim.machine;
    int hookRuns = 0;
    m.SetTerminateHook([&] {
        ++hookRuns;
        m.EndNow(SIGHUP);  // an end asked again while saving changes nothing
        m.Idle();
    });
    // EndNow returns normally with the hook already run; the exception comes from the next event
    // check.
    m.EndNow(SIGHUP);
    EXPECT_EQ(hookRuns, 1);
    EXPECT_TRUE(m.TerminateRequested());
    try {
        m.Idle();
        ADD_FAILURE() << "the program went on";
    } catch (const ProgramTerminated& end) {
        EXPECT_EQ(end.Signal(), SIGHUP);
    }
    m.EndNow(SIGTERM);
    EXPECT_EQ(hookRuns, 1);
}

TEST(SimRunTest, AWaitWithoutScriptEndsTheRun) {
    SimOptions options;
    // The limit counts from the last scripted event: the key at 2 plus 5 idle seconds ends the run
    // at about 7.
    options.idleLimit_s = 5;
    SimMachine sim("", options);
    sim.backend.KeyAt(2, 'a');
    EXPECT_EQ(sim.machine.NextKey(), 'a');
    EXPECT_THROW(sim.machine.NextKey(), SimRunEnded);
    EXPECT_NEAR(sim.backend.VirtualTime(), 7, 0.1);
}

TEST(ClockTest, TimerHasTickResolutionAndTimeText) {
    SimOptions options;
    // Half a second before midnight: the text cuts the fraction off, and one second later the day
    // has wrapped to 0.5.
    options.timeOfDayAtZero_s = 3600 * 23 + 59 * 60 + 59.5;
    SimMachine sim("", options);
    Machine& m = sim.machine;
    const double t = m.Timer();
    // A time that lies on a clock tick gives a whole number when multiplied by the tick rate.
    EXPECT_NEAR(t * Speaker::kTicksPerSecond, std::round(t * Speaker::kTicksPerSecond), 1e-6);
    EXPECT_EQ(m.TimeText(), "23:59:59");
    sim.backend.Sleep(1.0);
    EXPECT_LT(m.Timer(), 1.0) << "the time of day starts again at midnight";
    EXPECT_EQ(m.TimeText(), "00:00:00");

    struct Case {
        double seconds;
        const char* text;
    };
    // Fractions are cut, not rounded. From 100 hours on, the hours stay 00 and the minutes take
    // everything: 363661 seconds are 6061 minutes and 1 second.
    for (const Case c : {Case{0, "00:00:00"},
                         {125, "00:02:05"},
                         {3599.9, "00:59:59"},
                         {359999, "99:59:59"},
                         {360000, "00:6000:00"},
                         {363661, "00:6061:01"}}) {
        EXPECT_EQ(Machine::TimeText(c.seconds), c.text) << c.seconds;
    }
}

TEST(RandomTest, SeededNumbersStayInRangeAndRepeat) {
    SimMachine a, b;
    a.machine.Randomize(1234);
    b.machine.Randomize(1234);
    for (int i = 0; i < 200; ++i) {
        // Each pass draws once from both machines, which keeps the two sequences in step; an extra
        // draw from one would break the comparison.
        const int n = a.machine.RandomNumber(7);
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 7);
        EXPECT_EQ(n, b.machine.RandomNumber(7));
    }
    EXPECT_EQ(a.machine.RandomSeed(), 1234u);
}

}  // namespace
}  // namespace hj
