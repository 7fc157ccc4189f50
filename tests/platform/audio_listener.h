#pragma once
// Hears a recording of the speaker as a listener would: the tones in it, each
// with its place, length and pitch, and the tones the program asked for.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/machine.h"
#include "platform/speaker.h"

namespace hj {

struct HeardTone {
    std::size_t first = 0;    // index of its first sample
    std::size_t length = 0;   // in samples
    int halfWaves = 0;        // runs of one sign
    double frequency_hz = 0;  // from its whole half-waves; 0 with fewer than two
};

// A square wave sounds without a zero sample, so silence separates tones; back
// to back, a tone ends where the length of the half-waves changes.
std::vector<HeardTone> Listen(const std::vector<std::int16_t>& samples, int rate);

// The stretches of sound between silences, as [first sample, end).
std::vector<std::pair<std::size_t, std::size_t>> Stretches(
    const std::vector<std::int16_t>& samples);

// The pitch of the wave in samples [from, to), from the spacing of its changes
// of sign; 0 with fewer than two changes. A window that keeps clear of a
// note's edges measures that note alone, also between notes back to back.
double PitchBetween(const std::vector<std::int16_t>& samples, int rate, std::size_t from,
                    std::size_t to);

// Compares what was heard with the tones asked for (rests left out), one by
// one and in order: presence, pitch and length within `lengthTolerance_s`.
void ExpectHeard(const std::vector<HeardTone>& heard, const std::vector<Note>& tones, int rate,
                 double lengthTolerance_s);

// A sink that keeps every note queued and when it was queued.
class NoteRecorder : public AudioSink {
  public:
    NoteRecorder(std::function<double()> clock, AudioSink* next = nullptr)
        : clock_(std::move(clock)), next_(next) {}
    void Queue(const Note& note) override;
    struct Entry {
        double at_s;  // machine time when it was queued
        Note note;
    };
    const std::vector<Entry>& Entries() const { return entries_; }
    std::vector<Note> Tones() const;  // the notes with a frequency

  private:
    std::function<double()> clock_;
    AudioSink* next_;
    std::vector<Entry> entries_;
};

// What the game sounds in its opening and its turns, timed as the game times
// it: the title tone (0.1 tick at 50 Hz), prompt beeps of 0.5 tick at moments
// that fall anywhere within a device's buffer, tone pairs back to back, and
// the fast melodies.
void PlayGameSounds(Machine& machine);

}  // namespace hj
