/*
 * Runs a program through the shell and collects its exit status, standard output and standard
 * error. Output comes through a pipe, read to its end before the status is taken; errors go to a
 * file in the run's folder, read afterwards and then removed.
 */
#include "run_program.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace hj {

namespace {

// A quote inside the path closes the string, adds an escaped quote and reopens it: a'b becomes
// 'a'\''b'.
std::string Quoted(const std::filesystem::path& path) {
    std::string quoted = "'";
    for (char c : path.string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

ProgramRun RunProgram(const std::filesystem::path& program, const std::string& arguments,
                      const std::filesystem::path& folder) {
    const std::filesystem::path errFile = folder / "stderr.txt";
    // exec puts the program in the shell's place, so pclose reports the program's own end, a
    // signal included.
    const std::string command = "cd " + Quoted(folder) + " && exec " + Quoted(program) + " " +
                                arguments + " </dev/null 2>" + Quoted(errFile);
    ProgramRun run;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer;
    std::size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        run.out.append(buffer.data(), got);
    }
    const int status = ::pclose(pipe);
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    std::ifstream err(errFile, std::ios::binary);
    run.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    std::filesystem::remove(errFile);
    return run;
}

}  // namespace hj
