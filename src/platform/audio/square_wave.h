#pragma once
// Turns the speaker's timeline into samples of a square wave, as the PC
// speaker sounds.
#include <cstdint>
#include <deque>

#include "platform/speaker.h"

namespace hj {

class SquareWave {
  public:
    static constexpr std::int16_t kAmplitude = 6000;  // well below full scale

    explicit SquareWave(int sampleRate) : sampleRate_(sampleRate) {}
    int SampleRate() const { return sampleRate_; }

    // Notes arrive in the order they play.
    void Queue(const Note& note) { notes_.push_back(note); }
    // Fills `count` samples that start at machine time `start_s`.
    void Render(std::int16_t* samples, int count, double start_s);
    std::size_t Pending() const { return notes_.size(); }

  private:
    int sampleRate_;
    std::deque<Note> notes_;
    double phase_ = 0;  // position within one period, 0..1
};

}  // namespace hj
