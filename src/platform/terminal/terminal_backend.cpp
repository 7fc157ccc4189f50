#include "platform/terminal/terminal_backend.h"

#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/terminal_signals.h"

namespace hj {
namespace {

// Esc alone arrives this many milliseconds after it is pressed.
constexpr int kEscapeDelay_ms = 25;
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

double LocalTimeOfDay() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    tm local;
    localtime_r(&now.tv_sec, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

// The monotonic clock at the kernel's tick resolution: a few nanoseconds to read.
double CoarseSeconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

void WriteOut(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

}  // namespace

TerminalBackend::TerminalBackend()
    : start_(std::chrono::steady_clock::now()), coarseStart_(CoarseSeconds()) {
    timeOfDayAtZero_ = LocalTimeOfDay();
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        throw std::runtime_error("HOPJIG needs a terminal for its input and output");
    }
    termios saved;
    tcgetattr(STDOUT_FILENO, &saved);
    ChooseUtf8Locale();
    // Installed first, so that the library finds handlers in place and sets
    // none of its own; they would otherwise come back when ours are removed.
    InstallTerminalSignals(STDOUT_FILENO, saved);
    if (!newterm(nullptr, stdout, stdin)) {
        RemoveTerminalSignals();
        throw std::runtime_error("HOPJIG cannot use this terminal (is TERM set?)");
    }
    open_ = true;
    set_escdelay(kEscapeDelay_ms);
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    curs_set(0);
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
    const char* mouseKey = tigetstr("kmous");
    mouseAvailable_ = mouseKey && mouseKey != reinterpret_cast<char*>(-1) && *mouseKey;
    sgrMouse_ = mouseAvailable_ && std::strcmp(mouseKey, "\033[<") == 0;
    erase();
    refresh();
}

TerminalBackend::~TerminalBackend() {
    Restore();
}

void TerminalBackend::Restore() {
    if (!open_) return;
    open_ = false;
    if (mouseOn_) mousemask(0, nullptr);
    endwin();
    WriteOut(kTerminalResetSequence);
    RemoveTerminalSignals();
}

void TerminalBackend::Close(const TextScreen& screen) {
    if (!open_) return;
    Restore();
    WriteOut(FinalScreenText(screen, palette_).c_str());
}

double TerminalBackend::CoarseNow() {
    return CoarseSeconds() - coarseStart_;
}

double TerminalBackend::Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void TerminalBackend::StartMouse() {
    mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
    mouseinterval(0);  // presses and releases as they come, no click detection
    // Report every motion, so the pointer follows the mouse, in SGR form.
    WriteOut(sgrMouse_ ? "\033[?1003h\033[?1006h" : "\033[?1003h");
    mouseOn_ = true;
}

void TerminalBackend::Poll(Machine& machine) {
    if (!open_) return;
    if (machine.mouse.Installed() && mouseAvailable_ && !mouseOn_) StartMouse();
    bool resized = false;
    for (int read = 0; read < 256; ++read) {
        wint_t character;
        const int result = get_wch(&character);
        if (result == ERR) break;
        int key = kNoKey;
        if (result == KEY_CODE_YES) {
            if (character == KEY_MOUSE) {
                ReadMouse(machine);
            } else if (character == KEY_RESIZE) {
                resized = true;
            } else {
                key = KeyFromTerminalCode(static_cast<int>(character));
            }
        } else {
            key = KeyFromCharacter(character);
        }
        if (key != kNoKey) machine.PushKey(key);
    }
    if (resized) {
        redrawAll_ = true;
        Present(machine.screen, machine.mouse);
    }
    if (const int signal = TerminateSignalReceived()) machine.RequestTerminate(signal);
    if (hungUp_) machine.RequestTerminate(SIGHUP);
}

void TerminalBackend::ReadMouse(Machine& machine) {
    MEVENT event;
    while (getmouse(&event) == OK) {
        const mmask_t state = event.bstate;
        const struct {
            mmask_t pressed, released;
            int bit;
        } buttons[] = {{BUTTON1_PRESSED, BUTTON1_RELEASED, 1},
                       {BUTTON3_PRESSED, BUTTON3_RELEASED, 2},
                       {BUTTON2_PRESSED, BUTTON2_RELEASED, 4}};
        for (const auto& button : buttons) {
            if (state & button.pressed) mouseButtons_ |= button.bit;
            if (state & button.released) mouseButtons_ &= ~button.bit;
        }
        const int x = (event.x - layout_.left) * MouseDriver::kUnitsPerCell;
        const int y = (event.y - layout_.top) * MouseDriver::kUnitsPerCell;
        machine.mouse.Feed(x, y, mouseButtons_);
    }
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
    const std::string notice = SmallTerminalNotice(lines_, cols_);
    mvaddnstr(0, 0, notice.c_str(), cols_);
}

void TerminalBackend::Present(const TextScreen& screen, const MouseDriver& mouse) {
    if (!open_) return;
    if (LINES != lines_ || COLS != cols_) {
        lines_ = LINES;
        cols_ = COLS;
        layout_ = LayoutFor(lines_, cols_);
        redrawAll_ = true;
    }
    const bool colour = screen.ColorBurst();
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
    const bool pointer = mouse.PointerShown();
    for (int row = 1; row <= TextScreen::kRows; ++row) {
        for (int col = 1; col <= TextScreen::kCols; ++col) {
            ScreenCell cell = screen.ReadCell(row, col);
            if (pointer && row == mouse.PointerRow() && col == mouse.PointerCol()) {
                const std::uint16_t word =
                    mouse.ApplyCursor(static_cast<std::uint16_t>(cell.attr << 8 | cell.ch));
                cell = ScreenCell{static_cast<std::uint8_t>(word & 0xFF),
                                  static_cast<std::uint8_t>(word >> 8)};
            }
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

std::size_t TerminalBackend::ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace hj
