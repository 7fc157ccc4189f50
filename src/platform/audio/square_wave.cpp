#include "platform/audio/square_wave.h"

#include <algorithm>
#include <cmath>

namespace hj {
namespace {

// The position may lead or lag its target by this part of the latency before
// it is corrected.
constexpr double kToleratedPart = 1.0 / 8;
// Each device request moves the smoothed lead this part of the way to the lead
// measured then, so one early or late request alone changes little.
constexpr double kSmoothing = 1.0 / 8;
// A lead or lag this many latencies long (a stalled device, a suspended
// machine) is corrected at once, without smoothing.
constexpr double kJumpLatencies = 4;

}  // namespace

SquareWave::SquareWave(int sampleRate, double latency_s)
    : sampleRate_(sampleRate), latency_s_(latency_s) {}

void SquareWave::Queue(const Note& note) {
    if (!(note.length_s > 0)) return;
    // Rests, and tones beyond what the rate can carry, sound as silence; rests
    // are kept, so that the tones around them stay apart.
    const bool audible = note.frequency_hz > 0 && note.frequency_hz < sampleRate_ / 2.0;
    Scheduled scheduled{audible ? note.frequency_hz : 0, note.start_s, note.start_s + note.length_s,
                        note.start_s <= queuedEnd_s_};
    queuedEnd_s_ = scheduled.end_s;
    Schedule(scheduled);
    notes_.push_back(scheduled);
}

void SquareWave::Schedule(Scheduled& note) {
    // Notes queued together keep their spacing: a note queued after its start
    // was rendered as silence starts at once, late but whole, and those after
    // it are as late, until the queue runs empty.
    if (notes_.empty() && !sounding_) delay_s_ = 0;
    note.start_s += delay_s_;
    note.end_s += delay_s_;
    if (started_ && note.start_s < Position()) {
        const double late = Position() - note.start_s;
        delay_s_ += late;
        note.start_s += late;
        note.end_s += late;
    }
}

double SquareWave::Position() const {
    return origin_s_ + static_cast<double>(samples_) / sampleRate_;
}

void SquareWave::Advance(double seconds) {
    origin_s_ += seconds;
}

void SquareWave::Steer(double now_s, int count) {
    const double target = now_s - latency_s_;
    if (!started_) {
        // The first request places the position; what was queued before it is
        // placed again from there.
        started_ = true;
        origin_s_ = target;
        samples_ = 0;
        if (!notes_.empty() && notes_.front().start_s < target) {
            const double late = target - notes_.front().start_s;
            delay_s_ += late;
            for (Scheduled& note : notes_) {
                note.start_s += late;
                note.end_s += late;
            }
        }
        return;
    }
    // The position's lead on its target, counting corrections not yet made.
    double lead = Position() + correction_s_ - target;
    const double tolerated = kToleratedPart * latency_s_;
    // What is about to be rendered must end before the clock's present, with a
    // margin: no note can be queued for a time already rendered as silence.
    const double mostLead = latency_s_ - static_cast<double>(count) / sampleRate_ - tolerated;
    if (lead > mostLead) {
        correction_s_ -= lead - mostLead;
        lead = mostLead;
    }
    // Beyond that, only a lead or lag that lasts is corrected, not the one of
    // a single early or late request.
    if (std::fabs(lead) > kJumpLatencies * latency_s_) {
        smoothedLead_s_ = lead;
    } else {
        smoothedLead_s_ += (lead - smoothedLead_s_) * kSmoothing;
    }
    if (std::fabs(smoothedLead_s_) > tolerated) {
        correction_s_ -= smoothedLead_s_;
        smoothedLead_s_ = 0;
    }
}

std::int16_t SquareWave::NextSample() {
    auto beginDue = [this] {
        if (!sounding_ && !notes_.empty() && notes_.front().start_s <= Position()) {
            sounding_ = true;
            phase_ = 0;  // every note starts with a whole first half-wave
        }
    };
    beginDue();
    if (!sounding_ && (notes_.empty() || !notes_.front().joined)) {
        // Silence before a note queued on its own, or with nothing queued: the
        // only place where the position gives way to the clock. A tone, its
        // rest and the notes of a melody stay together.
        if (correction_s_ < 0) {
            // Ahead of the clock's target: hold, this sample takes no time.
            correction_s_ = std::min(0.0, correction_s_ + 1.0 / sampleRate_);
            return 0;
        }
        // Behind it: skip, up to the next note.
        double skip = correction_s_;
        if (!notes_.empty()) skip = std::clamp(notes_.front().start_s - Position(), 0.0, skip);
        Advance(skip);
        correction_s_ -= skip;
        beginDue();
    }
    std::int16_t sample = 0;
    if (sounding_ && notes_.front().frequency_hz > 0) {
        sample = phase_ < 0.5 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
        phase_ += notes_.front().frequency_hz / sampleRate_;
        phase_ -= std::floor(phase_);
    }
    ++samples_;
    if (sounding_ && Position() >= notes_.front().end_s) {
        notes_.pop_front();
        sounding_ = false;
    }
    return sample;
}

void SquareWave::Fill(std::int16_t* samples, int count, double now_s) {
    Steer(now_s, count);
    for (int i = 0; i < count; ++i) samples[i] = NextSample();
}

}  // namespace hj
