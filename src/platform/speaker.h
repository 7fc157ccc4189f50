#pragma once
#include <string_view>
#include <vector>

namespace hj {

class Machine;

// One tone or note on the machine's clock; frequency 0 is a rest.
struct Note {
    double frequency_hz = 0;
    double start_s = 0;   // machine time (Machine::Now)
    double length_s = 0;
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

    // A tone of `frequency_hz` (0 = rest) for `ticks` clock ticks.
    void Sound(double frequency_hz, double ticks);
    // A melody in PC speaker music notation. In MF mode (the default) it returns
    // when the melody has finished; in MB mode at once. Malformed text plays up to
    // the fault.
    void Play(std::string_view melody);
    // Tones and notes not yet finished at the machine's current time.
    int NotesQueued() const;

    const std::vector<Note>& Timeline() const { return timeline_; }

private:
    Machine& machine_;
    AudioSink* sink_ = nullptr;
    std::vector<Note> timeline_;
    // music state kept between Play calls (tempo, length, octave, style, MB/MF)
    int tempo_ = 120, length_ = 4, octave_ = 4;
    double style_ = 7.0 / 8.0;
    bool background_ = false;
};

}  // namespace hj
