#include "audio_listener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace hj {
namespace {

struct Run {
    std::size_t first, length;
    bool high = true;
};

bool Close(double a, double b) {
    return std::fabs(a - b) <= std::max(2.0, 0.15 * std::max(a, b));
}

HeardTone ToneOf(const std::vector<Run>& runs, int rate) {
    HeardTone tone;
    tone.first = runs.front().first;
    tone.length = runs.back().first + runs.back().length - tone.first;
    tone.halfWaves = static_cast<int>(runs.size());
    if (runs.size() >= 2) {
        // The last half-wave may be cut short; the others are whole.
        const double whole = static_cast<double>(runs.back().first - tone.first);
        tone.frequency_hz = (runs.size() - 1) * rate / (2 * whole);
    }
    return tone;
}

// Splits one stretch without silence into its tones. A tone starts with a
// whole high half-wave; the one before may end in a cut one, and when that is
// high too they run together into one longer run.
void SplitStretch(const std::vector<Run>& runs, int rate, std::vector<HeardTone>& tones) {
    std::vector<Run> tone{runs.front()};
    for (std::size_t j = 1; j < runs.size(); ++j) {
        const double reference = static_cast<double>(tone.front().length);
        const Run run = runs[j];
        if (Close(run.length, reference) || j + 1 == runs.size()) {
            tone.push_back(run);
            continue;
        }
        const Run next = runs[j + 1];
        if (Close(next.length, run.length)) {
            // A clean change of pitch. The new tone starts high: a low run is
            // its second half-wave, and its first ran on from the cut last one
            // of this tone.
            Run first = run;
            if (!run.high && tone.size() > 1 && tone.back().high) {
                Run& last = tone.back();
                const std::size_t own = std::min(last.length - 1, run.length);
                first = {last.first + last.length - own, own, true};
                last.length -= own;
            }
            tones.push_back(ToneOf(tone, rate));
            tone = {first};
            if (first.first != run.first) tone.push_back(run);
            continue;
        }
        if (run.length > next.length && run.high) {
            // A cut half-wave of this tone joined to a whole one of the next.
            const std::size_t cut = run.length - next.length;
            tone.push_back({run.first, cut, true});
            tones.push_back(ToneOf(tone, rate));
            tone = {{run.first + cut, next.length, true}};
        } else {
            tone.push_back(run);  // the cut last half-wave of this tone
            tones.push_back(ToneOf(tone, rate));
            tone = {};
        }
        tone.push_back(next);
        ++j;
    }
    tones.push_back(ToneOf(tone, rate));
}

}  // namespace

std::vector<HeardTone> Listen(const std::vector<std::int16_t>& samples, int rate) {
    std::vector<HeardTone> tones;
    std::size_t i = 0;
    while (i < samples.size()) {
        if (samples[i] == 0) {
            ++i;
            continue;
        }
        std::vector<Run> runs;
        while (i < samples.size() && samples[i] != 0) {
            const bool high = samples[i] > 0;
            const std::size_t first = i;
            while (i < samples.size() && samples[i] != 0 && (samples[i] > 0) == high) ++i;
            runs.push_back({first, i - first, high});
        }
        SplitStretch(runs, rate, tones);
    }
    return tones;
}

std::vector<std::pair<std::size_t, std::size_t>> Stretches(
    const std::vector<std::int16_t>& samples) {
    std::vector<std::pair<std::size_t, std::size_t>> stretches;
    std::size_t i = 0;
    while (i < samples.size()) {
        if (samples[i] == 0) {
            ++i;
            continue;
        }
        const std::size_t first = i;
        while (i < samples.size() && samples[i] != 0) ++i;
        stretches.push_back({first, i});
    }
    return stretches;
}

double PitchBetween(const std::vector<std::int16_t>& samples, int rate, std::size_t from,
                    std::size_t to) {
    to = std::min(to, samples.size());
    std::size_t changes = 0, firstChange = 0, lastChange = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        if ((samples[i] > 0) == (samples[i - 1] > 0)) continue;
        if (changes++ == 0) firstChange = i;
        lastChange = i;
    }
    if (changes < 2) return 0;
    return static_cast<double>(changes - 1) * rate /
           (2.0 * static_cast<double>(lastChange - firstChange));
}

void ExpectHeard(const std::vector<HeardTone>& heard, const std::vector<Note>& tones, int rate,
                 double lengthTolerance_s) {
    EXPECT_EQ(heard.size(), tones.size()) << "tones heard and tones asked for";
    for (std::size_t i = 0; i < std::min(heard.size(), tones.size()); ++i) {
        const Note& asked = tones[i];
        const HeardTone& tone = heard[i];
        const double length_s = static_cast<double>(tone.length) / rate;
        EXPECT_NEAR(length_s, asked.length_s, lengthTolerance_s)
            << "tone " << i << " of " << asked.frequency_hz << " Hz";
        if (asked.length_s * asked.frequency_hz * 2 < 3) {
            // Shorter than a whole wave: one half-wave is all there is.
            EXPECT_EQ(tone.halfWaves, 1) << "tone " << i << " of " << asked.frequency_hz << " Hz";
        } else {
            EXPECT_NEAR(tone.frequency_hz, asked.frequency_hz, asked.frequency_hz * 0.02)
                << "tone " << i;
        }
    }
}

void NoteRecorder::Queue(const Note& note) {
    entries_.push_back({clock_(), note});
    if (next_) next_->Queue(note);
}

std::vector<Note> NoteRecorder::Tones() const {
    std::vector<Note> tones;
    for (const Entry& entry : entries_) {
        if (entry.note.frequency_hz > 0) tones.push_back(entry.note);
    }
    return tones;
}

void PlayGameSounds(Machine& machine) {
    Speaker& speaker = machine.speaker;
    auto pause = [&machine](double seconds) {
        const double until = machine.Now() + seconds;
        while (machine.Now() < until) machine.Idle();
    };
    speaker.Sound(50, 0.1);  // the title tone
    speaker.Sound(0, 0.1);
    pause(0.3);
    for (int i = 0; i < 8; ++i) {
        speaker.Sound(432, 0.5);  // a prompt's beep
        speaker.Sound(0, 0.1);
        machine.WaitMusic();
        pause(0.05 + 0.0037 * i);  // each a little later against the device's buffers
    }
    speaker.Sound(105, 0.5);  // a round's first tone
    speaker.Sound(0, 0.1);
    machine.WaitMusic();
    pause(0.04);
    speaker.Sound(2000, 0.1);  // the shortest with a pitch
    speaker.Sound(0, 0.1);
    speaker.Sound(1900, 1);  // a question and its answer, back to back
    speaker.Sound(0, 0.1);
    speaker.Sound(1666, 0.5);
    speaker.Sound(0, 0.1);
    machine.WaitMusic();
    pause(0.06);
    speaker.Play("MBMLT255L64O3C>C<C>C<C>C<C>C<C");
    machine.WaitMusic();
    pause(0.03);
    speaker.Play("MFMNT255L32O2CO4CO2CO4C");
    pause(0.02);
    speaker.Sound(1555, 0.2);
    speaker.Sound(0, 0.1);
    machine.WaitMusic();
    pause(0.1);
}

}  // namespace hj
