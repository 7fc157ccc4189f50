/*
 * Sets up a simulated machine on a scratch folder that is deleted with it.
 */
#include "platform/sim/sim_machine.h"

#include <unistd.h>

#include <random>
#include <system_error>

namespace hj {

ScratchFolder::ScratchFolder() {
    std::random_device entropy;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (;;) {
        path_ =
            base / ("hopjig-test-" + std::to_string(::getpid()) + "-" + std::to_string(entropy()));
        // False means the folder already exists, so another random number is tried; other failures
        // throw.
        if (std::filesystem::create_directory(path_)) break;
    }
}

ScratchFolder::~ScratchFolder() {
    std::error_code error;
    // The error code overload reports failure without throwing out of the destructor.
    std::filesystem::remove_all(path_, error);
}

// Members are built in declaration order, so the back end and folder exist before the machine that
// uses them.
SimMachine::SimMachine(std::string commandLine, SimOptions options)
    : backend(options), machine(backend, DataFiles(folder.Path()), std::move(commandLine)) {
    machine.speaker.SetSink(&backend);
    // The folder is the test's own, locked as the game locks its folder.
    machine.files.LockFolder();
}

}  // namespace hj
