// A small program on the terminal back end for the end-to-end tests: it shows
// every key it reads and what the mouse driver reports, until "q". In the
// sanitizer build "!" reads past the end of a heap block, for the sanitizer
// to report.
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/terminal/terminal_backend.h"

int main() {
    hj::TerminalBackend terminal;
    hj::Machine machine(terminal, hj::DataFiles("."), "");
    hj::TextScreen& screen = machine.screen;
    machine.mouse.Reset();
    machine.mouse.SetTextCursor(0, 0x7000, 0x0F04);
    machine.mouse.Show();
    screen.Color(7, 1, 2);
    screen.Cls();
    screen.Locate(1, 3);  // clear of the pointer, which starts at the top left
    screen.Print("PROBE READY");
    std::string keys = "KEYS:";
    for (;;) {
        const int key = machine.InKey();
        if (key == 'q') break;
#if defined(__SANITIZE_ADDRESS__)
        if (key == '!') {
            std::vector<char> block(8);
            volatile std::size_t past = block.size();
            volatile char read = block.data()[past];
            (void)read;
        }
#endif
        if (key != hj::kNoKey) {
            keys += ' ';
            keys += std::to_string(key);
            screen.Locate(2, 1);
            screen.Print(keys);
        }
        int buttons, x, y;
        machine.mouse.Status(buttons, x, y);
        std::string mouse = "MOUSE";
        for (int value : {buttons, x / 8 + 1, y / 8 + 1}) {
            mouse += ' ';
            mouse += std::to_string(value);
        }
        screen.Locate(3, 1);
        screen.Print(mouse + "      ");
        if (buttons != 0) {
            screen.Locate(4, 1);
            screen.Print("PRESSED AT " + mouse.substr(6) + "   ");
        }
        machine.Idle();
    }
    terminal.Close(machine.screen);
    return 0;
}
