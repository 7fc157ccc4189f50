// HOPJIG on a web page: the real machine built from the page's back end.
#include "platform/machine.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_backend.h"
#include "program/program.h"

int main() {
    // The page's objects live for the whole page, past the end of main: the
    // game waits for the browser from inside it.
    static hj::WebBackend page;
    static hj::WebAudio audio([] { return page.Now(); });
    static hj::Machine machine(
        page, hj::DataFiles(hj::WebBackend::kDataFolder, [] { hj::WebBackend::FilesChanged(); }),
        hj::WebBackend::CommandLine());
    machine.speaker.SetSink(&audio);
    page.Attach(&machine);
    try {
        hj::RunHopjig(machine);
    } catch (const hj::ProgramTerminated&) {
        // The page was closed: the game is saved, nothing more to do.
    }
    page.Attach(nullptr);
    hj::WebBackend::Ended();
    return 0;
}
