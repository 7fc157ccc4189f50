// The square wave and SDL's audio, through its disk driver and without a device.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/audio/sdl_audio.h"
#include "platform/audio/square_wave.h"
#include "platform/sim/sim_machine.h"

namespace hj {
namespace {

// The sounding stretch of a recording and the frequency found in it.
struct Heard {
    std::size_t first = 0, last = 0;  // first and last sample that is not silent
    double frequency_hz = 0;
};

Heard Analyse(const std::vector<std::int16_t>& samples, int rate) {
    Heard heard;
    bool any = false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] == 0) continue;
        if (!any) heard.first = i;
        heard.last = i;
        any = true;
    }
    if (!any) return heard;
    int changes = 0;
    for (std::size_t i = heard.first + 1; i <= heard.last; ++i) {
        if ((samples[i] > 0) != (samples[i - 1] > 0)) ++changes;
    }
    const double seconds = static_cast<double>(heard.last - heard.first + 1) / rate;
    heard.frequency_hz = changes / 2.0 / seconds;
    return heard;
}

TEST(SquareWaveTest, RendersTheTimelineAtItsTimes) {
    constexpr int kRate = 8000;
    SquareWave wave(kRate);
    wave.Queue({440, 0.1, 0.3});
    wave.Queue({0, 0.4, 0.1});  // a rest
    wave.Queue({1000, 0.5, 0.2});
    std::vector<std::int16_t> samples(kRate);
    // In pieces, as a device asks for it.
    for (int at = 0; at < kRate; at += 512) {
        const int count = std::min(512, kRate - at);
        wave.Render(samples.data() + at, count, static_cast<double>(at) / kRate);
    }
    const std::vector<std::int16_t> first(samples.begin(), samples.begin() + kRate * 45 / 100);
    const Heard tone = Analyse(first, kRate);
    EXPECT_NEAR(tone.first / double{kRate}, 0.1, 0.001);
    EXPECT_NEAR(tone.last / double{kRate}, 0.4, 0.001);
    EXPECT_NEAR(tone.frequency_hz, 440, 3);
    const std::vector<std::int16_t> second(samples.begin() + kRate * 45 / 100, samples.end());
    const Heard next = Analyse(second, kRate);
    EXPECT_NEAR(next.first / double{kRate}, 0.05, 0.001);
    EXPECT_NEAR(next.frequency_hz, 1000, 5);
    EXPECT_EQ(wave.Pending(), 0u) << "finished notes are dropped";
    for (std::int16_t s : samples) EXPECT_LE(std::abs(s), SquareWave::kAmplitude);
}

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TEST(SdlAudioTest, DiskDriverRecordsTheTone) {
    ScratchFolder folder;
    const std::filesystem::path file = folder.Path() / "speaker.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    int rate = 0;
    {
        SdlAudio audio(SteadySeconds);
        ASSERT_TRUE(audio.Active());
        rate = audio.SampleRate();
        audio.Queue({440, SteadySeconds() + 0.1, 0.3});
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::int16_t> samples;
    std::int16_t sample;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) samples.push_back(sample);
    ASSERT_GT(samples.size(), static_cast<std::size_t>(rate) / 4);
    const Heard heard = Analyse(samples, rate);
    EXPECT_NEAR(heard.frequency_hz, 440, 5);
    EXPECT_NEAR(static_cast<double>(heard.last - heard.first + 1) / rate, 0.3, 0.03);
}

TEST(SdlAudioTest, WithoutADeviceItIsSilentAndSaysNothing) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    {
        SdlAudio audio(SteadySeconds);
        EXPECT_FALSE(audio.Active());
        audio.Queue({440, SteadySeconds(), 0.1});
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
