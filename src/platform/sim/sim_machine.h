#pragma once
// A whole simulated machine for one test: back end, scratch data folder and
// the machine itself, wired together.
#include <filesystem>
#include <string>

#include "platform/machine.h"
#include "platform/sim/sim_backend.h"

namespace hj {

// A fresh empty folder under the system's temporary folder, removed again at
// the end of the test.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

struct SimMachine {
    explicit SimMachine(std::string commandLine = "", SimOptions options = {});

    SimBackend backend;
    ScratchFolder folder;
    Machine machine;
};

}  // namespace hj
