#pragma once
// The speaker through SDL2's audio subsystem. Without a device, or when SDL
// cannot start, it stays silent; the speaker's timing does not depend on it.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "platform/audio/square_wave.h"
#include "platform/speaker.h"

namespace hj {

class SdlAudio : public AudioSink {
  public:
    // `clock` gives machine time; the audio thread calls it too.
    explicit SdlAudio(std::function<double()> clock);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void Queue(const Note& note) override;
    bool Active() const { return device_ != 0; }
    int SampleRate() const { return wave_ ? wave_->SampleRate() : 0; }

    // Called by the device for the next `count` samples.
    void Fill(std::int16_t* samples, int count);

  private:
    std::function<double()> clock_;
    std::mutex mutex_;
    std::optional<SquareWave> wave_;
    std::uint32_t device_ = 0;
    bool started_ = false;
};

}  // namespace hj
