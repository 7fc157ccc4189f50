#pragma once
// Runs a program as a shell would, without a terminal, and keeps what it printed.
#include <filesystem>
#include <string>

namespace hj {

struct ProgramRun {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string out, err;
};

// Runs `program` with `arguments` (shell words) from `folder`, input from /dev/null.
ProgramRun RunProgram(const std::filesystem::path& program, const std::string& arguments,
                      const std::filesystem::path& folder);

}  // namespace hj
