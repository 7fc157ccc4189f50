// Tones, melodies and the speaker's queue on the simulated machine's clock.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/machine.h"
#include "platform/music.h"
#include "platform/sim/sim_machine.h"

namespace hj {
namespace {

constexpr double kC3 = 261.6255653005986;  // note 37, middle C
constexpr double kC4 = 523.2511306011972;  // note 49

// Starts from a fresh MusicState each time, so no case inherits the tempo, octave or style of
// another.
std::vector<MelodyNote> Parse(std::string_view melody) {
    MusicState state;
    return ParseMelody(melody, state);
}

TEST(MusicTest, FastLegatoNotesSoundForTheirWholeSlot) {
    const auto notes = Parse("MBMLT255L64O3C>C<C");
    ASSERT_EQ(notes.size(), 3u);
    // A whole note is four beats, or 240 / tempo seconds, and L64 takes a 64th of that: 240 /
    // 16320 = 0.0147 s.
    const double slot = 240.0 / (255 * 64);
    const double pitch[] = {kC3, kC4, kC3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(notes[i].frequency_hz, pitch[i], 1e-6);
        EXPECT_DOUBLE_EQ(notes[i].slot_s, slot);
        EXPECT_DOUBLE_EQ(notes[i].sounded_s, slot) << "legato plays the full slot";
    }
}

TEST(MusicTest, PitchOfNotesAndAccidentals) {
    struct Case {
        const char* melody;
        double frequency_hz;
    };
    // Octave 3 starts at middle C and its A is 440 Hz; octave 4 holds until an
    // O says otherwise; N1 is O0 C, N84 is O6 B, and > and < stop at 6 and 0.
    const Case cases[] = {
        {"O3A", 440.0},        {"N46", 440.0},         {"o3a", 440.0},
        {"O2A", 220.0},        {"N34", 220.0},         {"O3A#", 466.1637615},
        {"O3A+", 466.1637615}, {"O3B-", 466.1637615},  {"O3C", kC3},
        {"N37", kC3},          {"O4C", kC4},           {"C", kC4},
        {"N1", 32.7031957},    {"O0<C", 32.7031957},   {"O6B", 3951.0664100},
        {"N84", 3951.0664100}, {"O6>C", 2093.0045224}, {"O3 G#", 415.3046976},
    };
    for (const Case c : cases) {
        const auto notes = Parse(c.melody);
        ASSERT_EQ(notes.size(), 1u) << c.melody;
        EXPECT_NEAR(notes[0].frequency_hz, c.frequency_hz, 1e-4) << c.melody;
    }
}

TEST(MusicTest, LengthsStylesDotsAndPauses) {
    struct Case {
        const char* melody;
        double sounded_s, slot_s;  // of the last note
    };
    // At T120 a whole note lasts 240 / 120 = 2 s. The style shortens only the sounded part, while
    // a dot lengthens the slot as well: MLC16. is 2 / 16 = 0.125 s plus half of that, 0.1875 s.
    const Case cases[] = {
        {"C", 0.4375, 0.5},       // T120 L4 MN by default: 7/8 of half a second
        {"MSC", 0.375, 0.5},      // staccato: 3/4
        {"MLC", 0.5, 0.5},        // legato: all of it
        {"T60L8C", 0.4375, 0.5},  // 240 / (60 x 8)
        {"C8", 0.21875, 0.25},    // a length after a note
        {"C8C", 0.4375, 0.5},     // ... applies to that note only
        {"MLC.", 0.75, 0.75},     // a dot adds half
        {"MLC..", 0.875, 0.875},  // a second dot half of that
        {"MLC16.", 0.1875, 0.1875},
        {"P2", 1.0, 1.0},  // a pause is silent for its whole slot
        {"P4.", 0.75, 0.75},
        {"N0", 0.5, 0.5},  // note 0 is a rest
        {"T255L64MLN1", 240.0 / (255 * 64), 240.0 / (255 * 64)},
    };
    for (const Case c : cases) {
        const auto notes = Parse(c.melody);
        ASSERT_FALSE(notes.empty()) << c.melody;
        EXPECT_NEAR(notes.back().sounded_s, c.sounded_s, 1e-12) << c.melody;
        EXPECT_NEAR(notes.back().slot_s, c.slot_s, 1e-12) << c.melody;
    }
    EXPECT_EQ(Parse("P2")[0].frequency_hz, 0);
    EXPECT_EQ(Parse("N0")[0].frequency_hz, 0);
}

TEST(MusicTest, MalformedTextPlaysUpToTheFault) {
    struct Case {
        const char* melody;
        std::size_t notes;
    };
    // Notes read before the fault are kept, and a bad length or pitch costs the note it belongs
    // to, so C65D yields nothing. O0C- would be note 0 and O6B# note 85, both outside the range 1
    // to 84.
    const Case cases[] = {
        {"CDXEF", 2}, {"CDT20E", 2}, {"CDT256E", 2}, {"CL0D", 1}, {"CL65D", 1},  {"CO7D", 1},
        {"CN85D", 1}, {"CP0D", 1},   {"CPD", 1},     {"CMXD", 1}, {"CM", 1},     {"C65D", 0},
        {"O0C-D", 0}, {"O6B#", 0},   {"T", 0},       {"", 0},     {"C D  E", 3}, {"CX=A;", 1},
    };
    for (const Case c : cases) {
        EXPECT_EQ(Parse(c.melody).size(), c.notes) << c.melody;
    }
}

TEST(MusicTest, SettingsCarryOverBetweenMelodies) {
    MusicState state;
    ParseMelody("MBMLT255L64O3", state);
    EXPECT_TRUE(state.background);
    EXPECT_EQ(state.tempo, 255);
    EXPECT_EQ(state.length, 64);
    EXPECT_EQ(state.octave, 3);
    // The style is the sounded share of the slot, so legato is 1.0.
    EXPECT_EQ(state.style, 1.0);
    const auto notes = ParseMelody("C", state);
    EXPECT_NEAR(notes[0].frequency_hz, kC3, 1e-6);
    ParseMelody("MF>>>>>>>>", state);
    EXPECT_FALSE(state.background);
    EXPECT_EQ(state.octave, 6);
}

TEST(SpeakerTest, TonesFollowOneAnotherOnTheMachineClock) {
    SimMachine sim;
    Machine& m = sim.machine;
    sim.backend.Sleep(1.0);
    m.speaker.Tone(1900, 1);
    // Kept as a reference so that notes.back() at the end sees the note that Sound adds later. One
    // Tone call queues two entries, the second starting where the first ends; the wait below shows
    // that together they last 1.1 / 18.2 s.
    const auto& notes = sim.backend.Notes();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].frequency_hz, 1900);
    EXPECT_NEAR(notes[0].start_s, 1.0, 1e-3);
    EXPECT_NEAR(notes[0].length_s, 1 / 18.2, 1e-12);
    EXPECT_DOUBLE_EQ(notes[1].start_s, notes[0].start_s + notes[0].length_s);
    EXPECT_EQ(m.speaker.NotesQueued(), 2);
    m.WaitMusic();
    EXPECT_EQ(m.speaker.NotesQueued(), 0);
    EXPECT_NEAR(m.Now(), 1.0 + 1.1 / 18.2, 1e-3);
    // After a silence the next tone starts now, not where the last one ended.
    sim.backend.Sleep(2.0);
    m.speaker.Sound(50, 0.1);
    EXPECT_NEAR(notes.back().start_s, m.Now(), 1e-3);
}

TEST(SpeakerTest, NotesQueuedCountsDownOverVirtualTime) {
    SimMachine sim;
    Machine& m = sim.machine;
    m.speaker.Play("MBT120L4MLCDE");  // three half-second notes, in the background
    // Sleeps are measured from the start of the first note, so the checks fall in mid-note at
    // 0.25, 0.75 and 1.25 s, and then at 1.75 s, after the end. A note counts as queued until it
    // is over.
    const double start = sim.backend.Notes()[0].start_s;
    EXPECT_EQ(m.speaker.NotesQueued(), 3);
    sim.backend.Sleep(start + 0.25 - m.Now());
    EXPECT_EQ(m.speaker.NotesQueued(), 3);
    sim.backend.Sleep(0.5);
    EXPECT_EQ(m.speaker.NotesQueued(), 2);
    sim.backend.Sleep(0.5);
    EXPECT_EQ(m.speaker.NotesQueued(), 1);
    sim.backend.Sleep(0.5);
    EXPECT_EQ(m.speaker.NotesQueued(), 0);
}

TEST(SpeakerTest, ForegroundMusicReturnsWhenItHasFinished) {
    SimMachine sim;
    Machine& m = sim.machine;
    // Without MB the music plays in the foreground, so Play itself lets the clock run through both
    // half-second notes.
    m.speaker.Play("T120L4CD");
    EXPECT_EQ(m.speaker.NotesQueued(), 0);
    EXPECT_GE(m.Now(), 1.0);
    EXPECT_LT(m.Now(), 1.1);
    EXPECT_FALSE(m.speaker.Music().background);
}

TEST(SpeakerTest, AFullQueueWaitsForRoomWhileServicingEvents) {
    SimMachine sim;
    Machine& m = sim.machine;
    int timerRuns = 0;
    // The trap has to be on before Play, because the timer is expected to run during Play's wait
    // for room.
    m.BindTrap(Trap::Timer, [&] { ++timerRuns; });
    m.SetTrap(Trap::Timer, TrapMode::On);
    std::string melody = "MBMLT120L4";
    for (int i = 0; i < 40; ++i) melody += "C";
    m.speaker.Play(melody);
    EXPECT_EQ(sim.backend.Notes().size(), 40u);
    // Play returns as soon as the last note fits: at 4 s eight notes are over and the other 40 - 8
    // = 32 fill the queue.
    EXPECT_EQ(m.speaker.NotesQueued(), Speaker::kMaxQueued);
    EXPECT_NEAR(m.Now(), 8 * 0.5, 0.01) << "eight notes had to finish first";
    EXPECT_GE(timerRuns, 3);
    // The notes still follow each other without gaps.
    const auto& notes = sim.backend.Notes();
    for (std::size_t i = 1; i < notes.size(); ++i) {
        EXPECT_NEAR(notes[i].start_s, notes[i - 1].start_s + 0.5, 1e-9);
    }
}

TEST(SpeakerTest, StaccatoLeavesAGapInsideTheSlot) {
    SimMachine sim;
    sim.machine.speaker.Play("MBMST120L4CD");
    const auto& notes = sim.backend.Notes();
    ASSERT_EQ(notes.size(), 2u);
    // Staccato sounds for 3/4 of 0.5 s. The remaining 0.125 s of silence is not an entry of its
    // own, so two notes count as two.
    EXPECT_DOUBLE_EQ(notes[0].length_s, 0.375);
    EXPECT_DOUBLE_EQ(notes[1].start_s - notes[0].start_s, 0.5);
    EXPECT_EQ(sim.machine.speaker.NotesQueued(), 2);
}

}  // namespace
}  // namespace hj
