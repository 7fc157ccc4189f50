// HOPJIG on a terminal: the real machine built from the back ends.
#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "program/command_line.h"
#include "platform/audio/sdl_audio.h"
#include "platform/machine.h"
#include "platform/terminal/terminal_backend.h"
#include "program/program.h"

int main(int argc, char** argv) {
    const hj::CommandLineRequest command =
        hj::ReadCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
    if (command.request != hj::StartRequest::Play) {
        const std::string text =
            command.request == hj::StartRequest::Usage ? hj::UsageText() : hj::VersionText();
        return std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0 ? 1 : 0;
    }
    int endSignal = 0;
    try {
        hj::TerminalBackend terminal;
        hj::SdlAudio audio([&terminal] { return terminal.Now(); });
        hj::Machine machine(terminal, hj::DataFiles("."), command.text);
        machine.speaker.SetSink(&audio);
        try {
            hj::RunHopjig(machine);
        } catch (const hj::ProgramTerminated& end) {
            endSignal = end.Signal();
        }
        terminal.Close(machine.screen);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "hopjig: %s\n", error.what());
        return 1;
    }
    if (endSignal != 0) {
        // Ended by a signal: end as that signal would have, now the terminal is back.
        std::signal(endSignal, SIG_DFL);
        std::raise(endSignal);
    }
    return 0;
}
