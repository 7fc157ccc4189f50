#include "platform/audio/square_wave.h"

#include <cmath>

namespace hj {

void SquareWave::Render(std::int16_t* samples, int count, double start_s) {
    const double nyquist = sampleRate_ / 2.0;
    for (int i = 0; i < count; ++i) {
        const double t = start_s + static_cast<double>(i) / sampleRate_;
        while (!notes_.empty() && notes_.front().start_s + notes_.front().length_s <= t) {
            notes_.pop_front();
        }
        std::int16_t sample = 0;
        if (!notes_.empty() && notes_.front().start_s <= t) {
            const double frequency = notes_.front().frequency_hz;
            if (frequency > 0 && frequency < nyquist) {
                phase_ += frequency / sampleRate_;
                phase_ -= std::floor(phase_);
                sample = phase_ < 0.5 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
            }
        }
        samples[i] = sample;
    }
}

}  // namespace hj
