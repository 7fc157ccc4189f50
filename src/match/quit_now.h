#pragma once
// The end of the program when QUIT is confirmed while no game is in progress:
// thrown from the QUIT dialog or the wait for the next game, caught by RunMatch,
// which then shuts down.
#include <exception>

namespace hj {

class QuitNow : public std::exception {
  public:
    const char* what() const noexcept override { return "quit"; }
};

}  // namespace hj
