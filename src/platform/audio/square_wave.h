#pragma once
// Turns the speaker's timeline into samples of a square wave, as the PC
// speaker sounds, for a device that pulls them at its own times.
//
// The timeline is rendered a constant latency behind the machine clock: a
// note that starts "now" sounds from its first sample one latency later. The
// device asks for samples early, late or in uneven chunks; the rendered
// position follows the machine clock all the same, corrected only in the
// silence before a note queued on its own (not in a tone's rest, nor between
// the notes of a melody), so every note plays whole, at its pitch and in order.
#include <cstdint>
#include <deque>

#include "platform/speaker.h"

namespace hj {

class SquareWave {
  public:
    static constexpr std::int16_t kAmplitude = 6000;  // well below full scale

    // `latency_s` must exceed the longest stretch the device asks for at once
    // (by an eighth of itself), so that what it is given has always been
    // queued already.
    SquareWave(int sampleRate, double latency_s);
    int SampleRate() const { return sampleRate_; }

    // Notes arrive in the order they play.
    void Queue(const Note& note);
    // Fills the next `count` samples; the machine clock reads `now_s`.
    void Fill(std::int16_t* samples, int count, double now_s);
    // Notes and rests not yet finished.
    std::size_t Pending() const { return notes_.size(); }

  private:
    // A note at the times it is rendered: as queued, or later when it came
    // after its start was rendered.
    struct Scheduled {
        double frequency_hz;  // 0 for silence
        double start_s, end_s;
        bool joined;  // queued to start where the one before ends
    };
    void Schedule(Scheduled& note);
    double Position() const;
    void Advance(double seconds);
    void Steer(double now_s, int count);
    std::int16_t NextSample();

    int sampleRate_;
    double latency_s_;
    std::deque<Scheduled> notes_;
    double queuedEnd_s_ = -1e300;  // where the last note queued ends, as queued
    double delay_s_ = 0;           // how much later than queued the queued notes play
    bool started_ = false;         // the first Fill has placed the position
    // Machine time of the next sample: origin_s_ + samples_ / sampleRate_, kept
    // apart so that a long run does not gather rounding error.
    double origin_s_ = 0;
    std::int64_t samples_ = 0;
    // How far the position is still to be moved, in silence: forward (silence
    // skipped) when positive, held back (silence stretched) when negative.
    double correction_s_ = 0;
    double smoothedLead_s_ = 0;  // the position's lead on its target, smoothed
    bool sounding_ = false;      // the front note has begun
    double phase_ = 0;           // position within one period, 0..1
};

}  // namespace hj
