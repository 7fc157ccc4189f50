#include "platform/audio/sdl_audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace hj {
namespace {

constexpr int kWantedRate = 44100;
constexpr int kBufferSamples = 1024;  // about 23 ms
// The timeline is rendered this many device buffers behind the machine clock:
// one for the buffer being filled, one for a request that comes early.
constexpr int kLatencyBuffers = 2;

// Sound libraries may write to stderr, which is the game's screen; their
// messages go to /dev/null while SDL is called.
class QuietStderr {
  public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, STDERR_FILENO);
            ::close(null);
        }
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

void DiscardLog(void*, int, SDL_LogPriority, const char*) {}

void FillCallback(void* self, Uint8* stream, int bytes) {
    static_cast<SdlAudio*>(self)->Fill(reinterpret_cast<std::int16_t*>(stream),
                                       bytes / static_cast<int>(sizeof(std::int16_t)));
}

}  // namespace

SdlAudio::SdlAudio(std::function<double()> clock) : clock_(std::move(clock)) {
    QuietStderr quiet;
    SDL_LogSetOutputFunction(DiscardLog, nullptr);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "HOPJIG");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    started_ = true;
    SDL_AudioSpec want{};
    want.freq = kWantedRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBufferSamples;
    want.callback = FillCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The device stays paused, and so does not call back, until it is started below.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) return;
    wave_.emplace(have.freq, kLatencyBuffers * static_cast<double>(have.samples) / have.freq);
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
    QuietStderr quiet;
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Queue(const Note& note) {
    if (device_ == 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    wave_->Queue(note);
}

void SdlAudio::Fill(std::int16_t* samples, int count) {
    std::lock_guard<std::mutex> lock(mutex_);
    wave_->Fill(samples, count, clock_());
}

}  // namespace hj
