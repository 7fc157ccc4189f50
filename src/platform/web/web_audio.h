#pragma once
// The speaker through the page's Web Audio: every note as a square wave at
// its time on the machine clock. Silent until the page may play sound (after
// the first key, click or touch).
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
