// HOPJIG on a terminal or in a window: the real machine built from the back ends.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "front_end.h"
#include "platform/audio/sdl_audio.h"
#include "platform/machine.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/window/window_backend.h"
#include "program.h"

namespace {

// Runs the game on `backend` and hands the last screen to `atEnd`; returns
// the signal that ended the game, or 0.
template <class AtEnd>
int RunOn(hj::Backend& backend, const std::string& commandLine, AtEnd atEnd) {
    hj::SdlAudio audio([&backend] { return backend.Now(); });
    hj::Machine machine(backend, hj::DataFiles("."), commandLine);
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
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    const hj::FrontEnd frontEnd = hj::ChooseFrontEnd(std::getenv(hj::kFrontEndVariable),
                                                     isatty(STDIN_FILENO) && isatty(STDOUT_FILENO),
                                                     hj::WindowBackend::DisplayAvailable());
    int endSignal = 0;
    try {
        if (frontEnd == hj::FrontEnd::Window) {
            hj::WindowBackend window;
            endSignal = RunOn(window, commandLine, [](const hj::TextScreen&) {});
            // Closing the window ends the game as a hangup does, but it is the
            // player's ordinary way out.
            if (window.ClosedByPlayer()) endSignal = 0;
        } else {
            hj::TerminalBackend terminal;
            endSignal = RunOn(terminal, commandLine, [&terminal](const hj::TextScreen& screen) {
                terminal.Close(screen);
            });
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "hopjig: %s\n", error.what());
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
