// The speaker's sound as a device pulls it: the square wave fed requests at
// uneven times and sizes, and SDL's disk driver recording what the game plays.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

#include "audio_listener.h"
#include "platform/audio/sdl_audio.h"
#include "platform/audio/square_wave.h"
#include "platform/sim/sim_machine.h"

namespace hj {
namespace {

constexpr int kRate = 44100;
constexpr int kBuffer = 1024;
// As the SDL back end chooses it: two device buffers.
constexpr double kLatency_s = 2.0 * kBuffer / kRate;
// Lengths are heard to within a few samples, at the joins of a legato melody too.
constexpr double kLengthTolerance_s = 5.0 / kRate;

// The game's sounds on the simulated machine, and when each note was queued.
NoteRecorder RecordGameSounds() {
    SimMachine sim;
    NoteRecorder recorder([&sim] { return sim.backend.VirtualTime(); });
    sim.machine.speaker.SetSink(&recorder);
    PlayGameSounds(sim.machine);
    return recorder;
}

// How a device asks for samples. It plays them at its own steady rate, a
// little ahead of which it asks for them: a buffer at a time, or several at
// once, or pieces of any size; its requests may come late, its clock may run
// fast or slow against the machine's, it may start late or stall for a while.
struct Device {
    const char* name;
    double speed = 1;   // its sample clock against the machine clock
    double jitter = 0;  // requests come up to this part of a buffer late
    int burst = 1;      // buffers asked for together
    bool unevenSizes = false;
    double startDelay_s = 0;  // the first request comes this long after the first tone
    double stall_s = 0;       // after one second it stops for this long
};

struct Played {
    std::vector<std::int16_t> samples;
    std::vector<double> playedAt_s;  // when the device plays each sample
};

Played PlayThrough(const Device& device, const NoteRecorder& recorder) {
    SquareWave wave(kRate, kLatency_s);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    const double buffer_s = static_cast<double>(kBuffer) / kRate;
    const double start_s = recorder.Entries().front().at_s - 0.2 + device.startDelay_s;
    const double buffered_s = device.burst * buffer_s;  // asked for this far ahead of playing
    const std::size_t stallAt = kRate;
    auto sampleTime = [&](std::size_t index) {  // where the device's clock is at this sample
        double at = start_s + static_cast<double>(index) / (kRate * device.speed);
        if (device.stall_s > 0 && index >= stallAt) at += device.stall_s;
        return at;
    };
    const double end_s = recorder.Entries().back().at_s + 0.5;
    Played played;
    std::size_t queued = 0;
    double lastRequest_s = -1e9;
    while (played.samples.empty() || sampleTime(played.samples.size()) < end_s + 1) {
        const std::size_t groupStart = played.samples.size();
        double request_s = sampleTime(groupStart) + unit(random) * device.jitter * buffer_s;
        for (int part = 0; part < device.burst; ++part) {
            request_s = std::max(request_s, lastRequest_s);
            lastRequest_s = request_s;
            while (queued < recorder.Entries().size() &&
                   recorder.Entries()[queued].at_s <= request_s) {
                wave.Queue(recorder.Entries()[queued++].note);
            }
            const int count =
                device.unevenSizes ? 64 + static_cast<int>(unit(random) * 1472) : kBuffer;
            const std::size_t at = played.samples.size();
            played.samples.resize(at + count);
            wave.Fill(played.samples.data() + at, count, request_s);
        }
    }
    for (std::size_t i = 0; i < played.samples.size(); ++i) {
        played.playedAt_s.push_back(sampleTime(i) + buffered_s);
    }
    return played;
}

TEST(SquareWaveTest, EveryToneIsPlayedWholeAndOnTimeHoweverTheDevicePulls) {
    const NoteRecorder recorder = RecordGameSounds();
    const std::vector<Note> tones = recorder.Tones();
    ASSERT_EQ(tones.size(), 27u);
    const Device devices[] = {
        {"an ideal device"},
        {"requests up to 90% of a buffer late", 1, 0.9},
        {"pieces of any size", 1, 0.5, 1, true},
        {"two buffers at a time", 1, 0.3, 2},
        {"a clock 1% fast", 1.01, 0.3},
        {"a clock 1% slow", 0.99, 0.3},
        {"starting late", 1, 0, 1, false, 0.5},
        {"stalling for 0.3 s", 1, 0, 1, false, 0, 0.3},
        // No latency keeps up with these; the tones must still all be heard.
        {"a clock far too slow", 0.6, 0.3},
        {"a clock far too fast", 4, 0.3},
    };
    for (const Device& device : devices) {
        SCOPED_TRACE(device.name);
        const Played played = PlayThrough(device, recorder);
        const std::vector<HeardTone> heard = Listen(played.samples, kRate);
        ExpectHeard(heard, tones, kRate, kLengthTolerance_s);
        if (heard.size() != tones.size() || std::fabs(device.speed - 1) > 0.05) continue;
        // Each tone starts one constant latency after its start on the machine
        // clock, give or take the correction that keeps it there; after the
        // device was late to start or stalled, once the silence after the
        // next tone has brought it back.
        const double buffered_s = device.burst * static_cast<double>(kBuffer) / kRate;
        const double expected_s = kLatency_s + buffered_s;
        const double tolerated_s = kLatency_s / 4 + device.jitter * kBuffer / kRate;
        const double settled_s = recorder.Entries().front().at_s + device.startDelay_s +
                                 (device.stall_s > 0 ? 1 + device.stall_s : 0) + 0.25;
        for (std::size_t i = 0; i < tones.size(); ++i) {
            if (tones[i].start_s < settled_s && (device.startDelay_s > 0 || device.stall_s > 0))
                continue;
            const double late_s = played.playedAt_s[heard[i].first] - tones[i].start_s;
            EXPECT_NEAR(late_s, expected_s, tolerated_s)
                << "tone " << i << " of " << tones[i].frequency_hz << " Hz";
        }
    }
}

TEST(SquareWaveTest, ANoteQueuedAfterItsStartWasRenderedStartsAtOnceAndWhole) {
    SquareWave wave(8000, 0.05);
    std::vector<std::int16_t> samples(8000);
    wave.Fill(samples.data(), 400, 1.0);  // renders up to 1.0 of the machine clock
    wave.Queue({1000, 0.98, 0.02});       // reaches the renderer too late to start on time
    wave.Queue({500, 1.0, 0.04});
    wave.Fill(samples.data() + 400, 7600, 1.05);
    const std::vector<HeardTone> heard = Listen(samples, 8000);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].first, 400u);
    EXPECT_NEAR(heard[0].length, 160, 1);
    EXPECT_NEAR(heard[0].frequency_hz, 1000, 20);
    EXPECT_EQ(heard[1].first, 560u) << "the next follows straight after";
    EXPECT_NEAR(heard[1].length, 320, 1);
    EXPECT_EQ(wave.Pending(), 0u) << "finished notes are dropped";
    for (std::int16_t s : samples) EXPECT_LE(std::abs(s), SquareWave::kAmplitude);
}

TEST(SquareWaveTest, TheRestsBetweenQueuedTonesSurviveTheCatchingUp) {
    // Requests of 400 samples, 50 ms at 8000 a second, the latency. The device
    // stalls after the first while two tones with a rest between them are
    // queued; then the position catches up with the clock, but only where
    // nothing is queued.
    SquareWave wave(8000, 0.05);
    std::vector<std::int16_t> samples(4000);
    wave.Fill(samples.data(), 400, 1.0);
    wave.Queue({2000, 1.0, 0.01});
    wave.Queue({0, 1.01, 0.01});
    wave.Queue({1000, 1.02, 0.01});
    wave.Fill(samples.data() + 400, 400, 1.5);
    wave.Queue({2000, 1.5, 0.01});
    for (int at = 800; at < 4000; at += 400)
        wave.Fill(samples.data() + at, 400, 1.55 + (at - 800) / 8000.0);
    const std::vector<HeardTone> heard = Listen(samples, 8000);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].first, 400u);
    EXPECT_EQ(heard[1].first, 560u) << "after its rest";
    EXPECT_NEAR(heard[2].first, 800, 1) << "the next one is on time again";
}

// The machine on the wall clock, with nothing to show and no input.
class WallClockBackend : public Backend {
  public:
    double Now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    double TimeOfDayAtZero() override { return 0; }
    void Poll(Machine&) override {}
    void Present(const TextScreen&, const MouseDriver&) override {}
    void Sleep(double max_s) override {
        std::this_thread::sleep_for(std::chrono::duration<double>(max_s));
    }
    bool ColourDisplay() override { return true; }
    bool MouseAvailable() override { return false; }
    std::size_t ResidentBytes() override { return 0; }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

std::vector<std::int16_t> ReadSamples(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::int16_t> samples;
    std::int16_t sample;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) samples.push_back(sample);
    return samples;
}

TEST(SdlAudioTest, TheDiskDriverRecordsEveryToneWhole) {
    // The driver's own pacing, and requests that come much too often. A device
    // that takes its buffers too seldom plays slower than the clock runs: the
    // simulated devices above cover clocks a little slow, and on the wall
    // clock such a device made the outcome depend on the machine's load.
    const char* const pacings[] = {nullptr, "5"};
    for (const char* pacing : pacings) {
        SCOPED_TRACE(pacing ? pacing : "default pacing");
        ScratchFolder folder;
        const std::filesystem::path file = folder.Path() / "speaker.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        if (pacing) {
            setenv("SDL_DISKAUDIODELAY", pacing, 1);
        } else {
            unsetenv("SDL_DISKAUDIODELAY");
        }
        WallClockBackend backend;
        Machine machine(backend, DataFiles(folder.Path()), "");
        int rate = 0;
        std::vector<Note> tones;
        {
            SdlAudio audio([&backend] { return backend.Now(); });
            ASSERT_TRUE(audio.Active());
            rate = audio.SampleRate();
            NoteRecorder recorder([&backend] { return backend.Now(); }, &audio);
            machine.speaker.SetSink(&recorder);
            PlayGameSounds(machine);
            machine.speaker.SetSink(nullptr);
            tones = recorder.Tones();
            // Time for the device to take up the rest, however late it runs.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        ExpectHeard(Listen(ReadSamples(file), rate), tones, rate, 5.0 / rate);
    }
    unsetenv("SDL_DISKAUDIODELAY");
}

// The game's two melodies as the disk driver records them, each note at the
// pitch of the notation: octave 3 starts at middle C (261.63 Hz).
TEST(SdlAudioTest, TheMelodiesSoundAtThePitchesOfTheirNotes) {
    struct Melody {
        const char* text;
        std::vector<double> pitches_hz;
    };
    const Melody melodies[] = {
        // The end of a game: nine C notes, octaves 3 and 4 in turn.
        {"MBMLT255L64O3C>C<C>C<C>C<C>C<C",
         {261.63, 523.25, 261.63, 523.25, 261.63, 523.25, 261.63, 523.25, 261.63}},
        // A game abandoned: G#, G, F#, F, E, D, C of octave 3.
        {"MBMLT255L64O3G#GF#FEDC", {415.30, 392.00, 369.99, 349.23, 329.63, 293.66, 261.63}},
    };
    ScratchFolder folder;
    const std::filesystem::path file = folder.Path() / "speaker.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    unsetenv("SDL_DISKAUDIODELAY");
    WallClockBackend backend;
    Machine machine(backend, DataFiles(folder.Path()), "");
    int rate = 0;
    {
        SdlAudio audio([&backend] { return backend.Now(); });
        ASSERT_TRUE(audio.Active());
        rate = audio.SampleRate();
        machine.speaker.SetSink(&audio);
        for (const Melody& melody : melodies) {
            machine.speaker.Play(melody.text);
            machine.WaitMusic();
            const double until = machine.Now() + 0.1;  // a silence between them
            while (machine.Now() < until) machine.Idle();
        }
        machine.speaker.SetSink(nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    const std::vector<std::int16_t> samples = ReadSamples(file);
    const auto stretches = Stretches(samples);
    ASSERT_EQ(stretches.size(), std::size(melodies));
    // A sixty-fourth note at 255 quarter notes a minute, and a millisecond
    // kept clear of each edge.
    const double note = 240.0 / (255 * 64) * rate;
    const double margin = 0.001 * rate;
    for (std::size_t m = 0; m < std::size(melodies); ++m) {
        const Melody& melody = melodies[m];
        SCOPED_TRACE(melody.text);
        const auto [first, end] = stretches[m];
        EXPECT_NEAR(static_cast<double>(end - first), note * melody.pitches_hz.size(), 5);
        for (std::size_t k = 0; k < melody.pitches_hz.size(); ++k) {
            const double at = static_cast<double>(first) + note * static_cast<double>(k);
            const double pitch = PitchBetween(samples, rate, static_cast<std::size_t>(at + margin),
                                              static_cast<std::size_t>(at + note - margin));
            EXPECT_NEAR(pitch, melody.pitches_hz[k], melody.pitches_hz[k] * 0.01)
                << "note " << k + 1;
        }
    }
}

TEST(SdlAudioTest, WithoutADeviceItIsSilentAndSaysNothing) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    {
        SdlAudio audio([] { return 0.0; });
        EXPECT_FALSE(audio.Active());
        audio.Queue({440, 0, 0.1});
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(SdlAudioTest, TheSpeakerKeepsItsTimingWithoutADevice) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SimMachine sim;
    SdlAudio audio([&sim] { return sim.backend.VirtualTime(); });
    sim.machine.speaker.SetSink(&audio);
    sim.machine.speaker.Play("T120L4MLCDE");
    EXPECT_NEAR(sim.backend.VirtualTime(), 1.5, 0.01);
}

}  // namespace
}  // namespace hj
