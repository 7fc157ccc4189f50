#pragma once
// What the back ends on the real machine share: its clocks and its memory.
#include <chrono>
#include <cstddef>

#include "platform/backend.h"

namespace hj {

class RealBackend : public Backend {
  public:
    double Now() override;
    double CoarseNow() override;
    double TimeOfDayAtZero() override { return timeOfDayAtZero_; }
    std::size_t ResidentBytes() override;

  protected:
    // Machine time 0 is now.
    RealBackend();

  private:
    std::chrono::steady_clock::time_point start_;
    double coarseStart_ = 0;  // CoarseSeconds() at start_
    double timeOfDayAtZero_ = 0;
};

}  // namespace hj
