#pragma once
// The speaker through the page's Web Audio: every note handed, as it is
// queued, to the page's sound (web_sound.js), which schedules it as a square
// wave on the browser's audio clock at its time on the machine clock. Silent
// until the page may play sound (after the first key, click or touch).
#include <functional>

#include "platform/speaker.h"

namespace hj {

class WebAudio : public AudioSink {
  public:
    // `clock` gives machine time.
    explicit WebAudio(std::function<double()> clock) : clock_(std::move(clock)) {}
    void Queue(const Note& note) override;

  private:
    std::function<double()> clock_;
};

}  // namespace hj
