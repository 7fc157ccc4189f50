#pragma once
#include <deque>
#include <string_view>

#include "platform/music.h"

namespace hj {

class Machine;

// One tone or note on the machine's clock; frequency 0 is a rest.
struct Note {
    double frequency_hz = 0;
    double start_s = 0;   // machine time (Machine::Now)
    double length_s = 0;  // how long it sounds
};

// Receives every note as it is queued, to render it (SDL) or record it (sim).
class AudioSink {
  public:
    virtual ~AudioSink() = default;
    virtual void Queue(const Note& note) = 0;
};

// The PC speaker: a timeline of tones and melody notes played in the background.
class Speaker {
  public:
    static constexpr double kTicksPerSecond = 18.2;
    static constexpr int kMaxQueued = 32;

    explicit Speaker(Machine& machine);
    void SetSink(AudioSink* sink) { sink_ = sink; }

    // A tone of `frequency_hz` (0 = rest) for `ticks` clock ticks, queued after
    // what is already queued; returns at once unless the queue is full.
    void Sound(double frequency_hz, double ticks);
    // A tone followed by `restTicks` of silence: the way every beep of the game
    // sounds.
    void Tone(double frequency_hz, double ticks, double restTicks = 0.1);
    // A melody in PC speaker music notation. In MF mode (the default) it returns
    // when the melody has finished; in MB mode at once. Malformed text plays up to
    // the fault.
    void Play(std::string_view melody);
    // Tones and notes not yet finished at the machine's current time.
    int NotesQueued();
    // Machine time at which the first unfinished note ends (0 when none is queued).
    double NextNoteEnd() const { return queue_.empty() ? 0 : queue_.front().end_s; }
    // The music settings kept between Play calls.
    const MusicState& Music() const { return music_; }

  private:
    // A note and the end of its slot (the rest after an MN or MS note included).
    struct Queued {
        Note note;
        double end_s;
    };
    void Enqueue(double frequency_hz, double sounded_s, double slot_s);
    void Prune(double now);

    Machine& machine_;
    AudioSink* sink_ = nullptr;
    std::deque<Queued> queue_;
    double queueEnd_ = 0;
    MusicState music_;
};

}  // namespace hj
