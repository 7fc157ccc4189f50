#include "platform/terminal/terminal_backend.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/terminal_signals.h"
#include "platform/termination_signals.h"

namespace hj {
namespace {

// Input read in one event check at most, so a flood cannot stall the program.
constexpr int kMaxReadsPerPoll = 16;
// Pairs: 1 + fg + 16 x bg (terminal colour numbers) for the cells, then one per
// PC border colour.
constexpr int kFramePairBase = 1 + 16 * 8;

bool Utf8Locale() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && std::strcmp(codeset, "UTF-8") == 0;
}

// The glyphs need a UTF-8 locale whatever the user's is.
void ChooseUtf8Locale() {
    std::setlocale(LC_ALL, "");
    if (Utf8Locale()) return;
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
        if (std::setlocale(LC_CTYPE, name) && Utf8Locale()) return;
    }
}

// How long the ending waits for the terminal to take the last screen.
constexpr double kEndingWrite_s = 2.0;

// Writes through the screen's descriptor, as the library does: a write that
// a signal interrupts is tried again, by then perhaps into /dev/null.
void WriteTo(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = write(fd, text.data(), text.size());
        if (written > 0) {
            text.remove_prefix(static_cast<std::size_t>(written));
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            return;
        }
    }
}

// A name from the environment, fit to print: no control characters, not long.
std::string Printable(std::string_view name) {
    constexpr std::size_t kLongest = 40;
    std::string shown;
    for (const char c : name.substr(0, kLongest)) shown += c > ' ' && c < 0x7F ? c : '?';
    return name.size() > kLongest ? shown + "..." : shown;
}

bool HasCapability(const char* name) {
    const char* value = tigetstr(name);
    return value && value != reinterpret_cast<char*>(-1) && *value;
}

// The key sequences this terminal's description names, for the input decoder.
void AddTerminfoKeys(TerminalInput& input) {
    static const struct {
        const char* name;
        int key;
    } kKeys[] = {{"kf1", KeyF(1)},   {"kf2", KeyF(2)},   {"kf3", KeyF(3)},   {"kf4", KeyF(4)},
                 {"kf5", KeyF(5)},   {"kf6", KeyF(6)},   {"kf7", KeyF(7)},   {"kf8", KeyF(8)},
                 {"kf9", KeyF(9)},   {"kf10", KeyF(10)}, {"kf11", KeyF11},   {"kf12", KeyF12},
                 {"kcuu1", KeyUp},   {"kcud1", KeyDown}, {"kcub1", KeyLeft}, {"kcuf1", KeyRight},
                 {"khome", KeyHome}, {"kend", KeyEnd},   {"kpp", KeyPgUp},   {"knp", KeyPgDn},
                 {"kich1", KeyIns},  {"kdch1", KeyDel}};
    for (const auto& entry : kKeys) {
        if (HasCapability(entry.name)) input.AddKeySequence(tigetstr(entry.name), entry.key);
    }
}

}  // namespace

TerminalBackend::TerminalBackend() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        throw std::runtime_error("HOPJIG needs a terminal for its input and output");
    }
    tcgetattr(STDOUT_FILENO, &saved_);
    ChooseUtf8Locale();
    // The library draws through a descriptor of its own, which an ending
    // program can lead away from a terminal that no longer takes output.
    screenFd_ = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    screenOut_ = screenFd_ >= 0 ? fdopen(screenFd_, "w") : nullptr;
    if (!screenOut_) {
        if (screenFd_ >= 0) close(screenFd_);
        throw std::runtime_error("HOPJIG cannot use this terminal");
    }
    const char* type = std::getenv("TERM");
    if (!type || !*type) {
        fclose(screenOut_);
        throw std::runtime_error("HOPJIG cannot use this terminal: TERM is not set");
    }
    // Installed first, so that the library finds handlers in place and sets
    // none of its own; they would otherwise come back when ours are removed.
    InstallTerminalSignals(STDOUT_FILENO, saved_, screenFd_);
    SCREEN* terminal = newterm(nullptr, screenOut_, stdin);
    std::string refusal;
    if (!terminal) {
        refusal = "is unknown";
    } else if (!HasCapability("cup")) {
        // A terminal that cannot place the cursor cannot show the screen.
        refusal = "cannot place the cursor";
        endwin();
        delscreen(terminal);
    }
    if (!refusal.empty()) {
        RemoveTerminalSignals();
        fclose(screenOut_);
        throw std::runtime_error("HOPJIG cannot use this terminal: TERM=" + Printable(type) + " " +
                                 refusal);
    }
    open_ = true;
    // The input is read and decoded here, not by the terminal library, so that
    // mouse reports keep their order and count (see TerminalInput).
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    typeahead(-1);
    curs_set(0);
    // No flow control: Ctrl+S would stop all output, and with it the game,
    // until Ctrl+Q. The library keeps this as the program's mode.
    termios mode;
    if (tcgetattr(screenFd_, &mode) == 0) {
        mode.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
        tcsetattr(screenFd_, TCSANOW, &mode);
        def_prog_mode();
    }
    if (has_colors() && start_color() == OK && COLORS >= 8) {
        if (COLORS >= 16 && COLOR_PAIRS > kFramePairBase + 16) {
            palette_ = Palette::Sixteen;
            for (int bg = 0; bg < 8; ++bg) {
                for (int fg = 0; fg < 16; ++fg)
                    init_pair(static_cast<short>(1 + fg + 16 * bg), fg, bg);
            }
            for (int border = 0; border < 16; ++border) {
                init_pair(static_cast<short>(kFramePairBase + border), 0,
                          TerminalColour(border, palette_));
            }
        } else if (COLOR_PAIRS >= 64) {
            // Pair 0 cannot be set, so it is made black on black, which is fg 0 on bg 0.
            palette_ = Palette::Eight;
            assume_default_colors(COLOR_BLACK, COLOR_BLACK);
            for (int bg = 0; bg < 8; ++bg) {
                for (int fg = 0; fg < 8; ++fg) {
                    if (fg + 8 * bg == 0) continue;
                    init_pair(static_cast<short>(fg + 8 * bg), fg, bg);
                }
            }
        }
    }
    mouseAvailable_ = HasCapability("kmous");
    AddTerminfoKeys(input_);
    erase();
    refresh();
}

TerminalBackend::~TerminalBackend() {
    Restore("");
}

void TerminalBackend::Restore(const std::string& after) {
    if (!open_) return;
    open_ = false;
    // The library's own ending waits for the terminal to take its output and
    // to drain it; a terminal that has stopped would hold the program forever.
    // So it ends without the terminal, and its work is done here, bounded in
    // time: the modes put back, the cursor to the bottom line, the alternate
    // screen left, the special modes off.
    DetachScreen();
    std::string ending;
    if (HasCapability("cup")) {
        if (const char* bottom = tiparm(tigetstr("cup"), std::max(lines_, 1) - 1, 0))
            ending += bottom;
    }
    if (HasCapability("rmcup")) ending += tigetstr("rmcup");
    endwin();
    tcsetattr(STDOUT_FILENO, TCSANOW, &saved_);
    ending += kTerminalResetSequence;
    ending += after;
    WriteWithin(STDOUT_FILENO, ending.data(), ending.size(), kEndingWrite_s);
    RemoveTerminalSignals();
}

void TerminalBackend::Close(const TextScreen& screen) {
    if (!open_) return;
    Restore(FinalScreenText(screen, palette_));
}

void TerminalBackend::StartMouse() {
    // Every motion is reported, so the pointer follows the mouse; reports come
    // in the SGR form where the terminal knows it, else in the X10 form.
    WriteTo(screenFd_, "\033[?1003h\033[?1006h");
    mouseOn_ = true;
}

void TerminalBackend::Poll(Machine& machine) {
    if (!open_) return;
    if (machine.mouse.Installed() && mouseAvailable_ && !mouseOn_) StartMouse();
    if (TerminalResized()) {
        redrawAll_ = true;
        Present(machine.screen, machine.mouse);
    }
    events_.clear();
    input_.Expire(Now(), events_);
    ReadInput();
    for (const TerminalEvent& event : events_) {
        if (event.kind == TerminalEvent::Kind::Key) {
            machine.PushKey(event.key);
        } else {
            FeedMouse(machine, event);
        }
    }
    if (const int signal = TerminationSignalReceived()) machine.RequestTerminate(signal);
    if (hungUp_) machine.RequestTerminate(SIGHUP);
}

bool TerminalBackend::TerminalResized() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
        return false;
    }
    if (size.ws_row == LINES && size.ws_col == COLS) return false;
    resizeterm(size.ws_row, size.ws_col);
    return true;
}

void TerminalBackend::ReadInput() {
    for (int reads = 0; reads < kMaxReadsPerPoll && !hungUp_; ++reads) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (poll(&input, 1, 0) <= 0) return;
        if (!(input.revents & POLLIN)) {
            if (input.revents & (POLLHUP | POLLERR | POLLNVAL)) hungUp_ = true;
            return;
        }
        char bytes[4096];
        const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
        if (count > 0) {
            input_.Feed(std::string_view(bytes, static_cast<std::size_t>(count)), Now(), events_);
        } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
            hungUp_ = true;  // the terminal has gone
        } else {
            return;
        }
    }
}

void TerminalBackend::FeedMouse(Machine& machine, const TerminalEvent& event) {
    // The mouse has only the game's screen: a report in the margin or the
    // frame around it, or one that no cell of the terminal can hold, neither
    // moves the pointer nor presses a button, and a button pressed out there
    // counts for nothing until it is let go. A button held from the screen
    // and let go outside is let go where the pointer was last on the screen.
    const int col = event.col - layout_.left, row = event.row - layout_.top;
    const bool inTerminal =
        event.col >= 1 && event.col <= cols_ && event.row >= 1 && event.row <= lines_;
    const bool onScreen = inTerminal && layout_.fits && col >= 1 && col <= TextScreen::kCols &&
                          row >= 1 && row <= TextScreen::kRows;
    if (onScreen) {
        mouseX_ = (col - 1) * MouseDriver::kUnitsPerCell;
        mouseY_ = (row - 1) * MouseDriver::kUnitsPerCell;
    } else {
        mouseIgnored_ |= event.buttons & ~mouseHeld_;
    }
    mouseIgnored_ &= event.buttons;
    const int held = event.buttons & ~mouseIgnored_;
    if (!onScreen && held == mouseHeld_) return;
    mouseHeld_ = held;
    machine.mouse.Feed(mouseX_, mouseY_, mouseHeld_);
}

int TerminalBackend::PairOf(int fg, int bg) const {
    switch (palette_) {
        case Palette::Sixteen:
            return 1 + fg + 16 * bg;
        case Palette::Eight:
            return (fg & 7) + 8 * (bg & 7);
        case Palette::None:
            return 0;
    }
    return 0;
}

int TerminalBackend::FramePairOf(int border) const {
    switch (palette_) {
        case Palette::Sixteen:
            return kFramePairBase + (border & 15);
        case Palette::Eight:
            return 8 * (border & 7);
        case Palette::None:
            return 0;
    }
    return 0;
}

void TerminalBackend::DrawCell(int row, int col, ScreenCell cell, bool colour) {
    const CellLook look = LookOf(cell.attr, colour, palette_);
    attr_t attrs = A_NORMAL;
    if (look.bold) attrs |= A_BOLD;
    if (look.underline) attrs |= A_UNDERLINE;
    if (look.reverse) attrs |= A_REVERSE;
    if (look.blink) attrs |= A_BLINK;
    const wchar_t glyph[2] = {static_cast<wchar_t>(look.hidden ? U' ' : Cp437ToUnicode(cell.ch)),
                              0};
    cchar_t shown;
    setcchar(&shown, glyph, attrs, static_cast<short>(PairOf(look.fg, look.bg)), nullptr);
    mvadd_wch(layout_.top + row - 1, layout_.left + col - 1, &shown);
}

void TerminalBackend::DrawFrame(int border, bool colour) {
    // A monochrome display has no border colour.
    const int pair = colour ? FramePairOf(border) : 0;
    const int top = layout_.top - kFrameRows, bottom = layout_.top + TextScreen::kRows;
    const int left = layout_.left - kFrameCols, right = layout_.left + TextScreen::kCols;
    cchar_t blank;
    const wchar_t space[2] = {L' ', 0};
    setcchar(&blank, space, A_NORMAL, static_cast<short>(pair), nullptr);
    for (int y = top; y < bottom + kFrameRows; ++y) {
        for (int x = left; x < right + kFrameCols; ++x) {
            const bool inside = y >= layout_.top && y < bottom && x >= layout_.left && x < right;
            if (inside || y < 0 || x < 0 || y >= lines_ || x >= cols_) continue;
            mvadd_wch(y, x, &blank);
        }
    }
}

void TerminalBackend::DrawNotice() {
    attrset(A_NORMAL);
    color_set(static_cast<short>(PairOf(7, 0)), nullptr);
    const std::vector<std::string> notice = SmallTerminalNotice(lines_, cols_);
    for (int row = 0; row < lines_ && row < static_cast<int>(notice.size()); ++row)
        mvaddnstr(row, 0, notice[row].c_str(), cols_);
}

void TerminalBackend::Present(const TextScreen& screen, const MouseDriver& mouse) {
    if (!open_) return;
    if (LINES != lines_ || COLS != cols_) {
        lines_ = LINES;
        cols_ = COLS;
        layout_ = LayoutFor(lines_, cols_);
        redrawAll_ = true;
    }
    const bool colour = screen.ColourBurst();
    if (redrawAll_ || colour != shownColour_) {
        bkgdset(' ');
        attrset(A_NORMAL);
        color_set(0, nullptr);
        erase();
        if (!layout_.fits) DrawNotice();
        shownBorder_ = -1;
    }
    if (!layout_.fits) {
        redrawAll_ = false;
        refresh();
        return;
    }
    bool drew = redrawAll_ || colour != shownColour_;
    if (screen.Border() != shownBorder_) {
        DrawFrame(screen.Border(), colour);
        shownBorder_ = screen.Border();
        drew = true;
    }
    for (int row = 1; row <= TextScreen::kRows; ++row) {
        for (int col = 1; col <= TextScreen::kCols; ++col) {
            const ScreenCell cell = mouse.ShownCell(row, col, screen.ReadCell(row, col));
            Shown& was = shown_[(row - 1) * TextScreen::kCols + (col - 1)];
            const Shown now{cell, colour};
            if (!redrawAll_ && colour == shownColour_ && was == now) continue;
            DrawCell(row, col, cell, colour);
            was = now;
            drew = true;
        }
    }
    redrawAll_ = false;
    shownColour_ = colour;
    if (drew) refresh();
}

void TerminalBackend::Sleep(double max_s) {
    // An Esc waiting to be told from a sequence is settled on time.
    max_s = std::min(max_s, input_.Deadline() - Now());
    if (!open_ || max_s <= 0) return;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    timespec timeout;
    timeout.tv_sec = static_cast<time_t>(max_s);
    timeout.tv_nsec = static_cast<long>((max_s - static_cast<double>(timeout.tv_sec)) * 1e9);
    // Input or a signal ends it early. A terminal that has gone away without a
    // hangup signal is taken as one, rather than waking at once forever.
    if (ppoll(&input, 1, &timeout, nullptr) > 0 &&
        (input.revents & (POLLHUP | POLLERR | POLLNVAL))) {
        hungUp_ = true;
    }
}

}  // namespace hj
