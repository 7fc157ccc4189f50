// HOPJIG on a terminal or in a window: the real machine built from the back ends.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/audio/sdl_audio.h"
#include "platform/data_files.h"
#include "platform/machine.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/window/window_backend.h"
#include "program/command_line.h"
#include "program/front_end.h"
#include "program/program.h"

namespace {

// Runs the game on `backend` and hands the last screen to `atEnd`; returns
// the signal that ended the game, or 0.
template <class AtEnd>
int RunOn(hj::Backend& backend, hj::DataFiles& files, const std::string& commandLine, AtEnd atEnd) {
    hj::SdlAudio audio([&backend] { return backend.Now(); });
    hj::Machine machine(backend, std::move(files), commandLine);
    machine.speaker.SetSink(&audio);
    int endSignal = 0;
    try {
        hj::RunHopjig(machine);
    } catch (const hj::ProgramTerminated& end) {
        endSignal = end.Signal();
    }
    atEnd(machine.screen);
    return endSignal;
}

}  // namespace

int main(int argc, char** argv) {
    const hj::CommandLineRequest command =
        hj::ReadCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
    if (command.request != hj::StartRequest::Play) {
        const std::string text =
            command.request == hj::StartRequest::Usage ? hj::UsageText() : hj::VersionText();
        return std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0 ? 1 : 0;
    }
    std::filesystem::path dataFolder = ".";
    if (command.userData) {
        const auto folder = hj::UserDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
        if (!folder) {
            std::fputs("hopjig: --user-data: neither XDG_DATA_HOME nor HOME is set\n", stderr);
            return 1;
        }
        std::error_code error;
        std::filesystem::create_directories(*folder, error);
        if (error || !std::filesystem::is_directory(*folder, error)) {
            std::fprintf(stderr, "hopjig: cannot make the folder %s: %s\n", folder->c_str(),
                         error ? error.message().c_str() : "not a folder");
            return 1;
        }
        dataFolder = *folder;
    }
    // The data files are those of the game's folder, and one copy of the
    // game at a time uses them: a second one says so before it takes the
    // terminal and ends. (A folder that cannot be locked is used unlocked.)
    hj::DataFiles files(dataFolder);
    if (files.LockFolder() == hj::FolderLock::HeldByAnother) {
        std::fputs("hopjig: another copy of the game is running in this folder\n", stderr);
        return 1;
    }
    const hj::FrontEnd frontEnd = hj::ChooseFrontEnd(std::getenv(hj::kFrontEndVariable),
                                                     isatty(STDIN_FILENO) && isatty(STDOUT_FILENO),
                                                     hj::WindowBackend::DisplayAvailable());
    int endSignal = 0;
    const char* lost = nullptr;
    try {
        if (frontEnd == hj::FrontEnd::Window) {
            hj::WindowBackend window;
            endSignal = RunOn(window, files, command.text, [](const hj::TextScreen&) {});
            // Closing the window ends the game as a hangup does, but it is the
            // player's ordinary way out.
            if (window.ClosedByPlayer()) endSignal = 0;
            // Lost beneath the game, which has saved itself: an error.
            if (window.Lost()) lost = window.Lost();
        } else {
            hj::TerminalBackend terminal;
            endSignal =
                RunOn(terminal, files, command.text,
                      [&terminal](const hj::TextScreen& screen) { terminal.Close(screen); });
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "hopjig: %s\n", error.what());
        return 1;
    }
    if (lost) {
        std::fprintf(stderr, "hopjig: %s\n", lost);
        return 1;
    }
    if (endSignal != 0) {
        // Ended by a signal: end as that signal would have, now the terminal is back
        // or the window closed.
        std::signal(endSignal, SIG_DFL);
        std::raise(endSignal);
    }
    return 0;
}
