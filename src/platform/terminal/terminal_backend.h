#pragma once
// The real machine's screen, keyboard and mouse: a terminal through ncursesw.
#include <termios.h>

#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/real_backend.h"
#include "platform/terminal/presentation.h"
#include "platform/terminal/terminal_input.h"
#include "platform/text_screen.h"

namespace hj {

class TerminalBackend : public RealBackend {
  public:
    // Takes over the terminal; throws std::runtime_error when there is none.
    TerminalBackend();
    // Restores the terminal if Close has not done it.
    ~TerminalBackend() override;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    // Restores the terminal and leaves `screen` in view in the normal screen.
    void Close(const TextScreen& screen);

    void Poll(Machine& machine) override;
    void Present(const TextScreen& screen, const MouseDriver& mouse) override;
    void Sleep(double max_s) override;
    bool ColourDisplay() override { return palette_ != Palette::None; }
    bool MouseAvailable() override { return mouseAvailable_; }

  private:
    struct Shown {
        ScreenCell cell;
        bool colour = true;
        bool operator==(const Shown&) const = default;
    };
    // Gives the terminal back and writes `after` to it.
    void Restore(const std::string& after);
    void StartMouse();
    bool TerminalResized();
    void ReadInput();
    void FeedMouse(Machine& machine, const TerminalEvent& event);
    void DrawCell(int row, int col, ScreenCell cell, bool colour);
    void DrawFrame(int border, bool colour);
    void DrawNotice();
    int PairOf(int fg, int bg) const;
    int FramePairOf(int border) const;

    termios saved_{};    // the terminal's modes before the game
    int screenFd_ = -1;  // what the library draws through
    std::FILE* screenOut_ = nullptr;
    Palette palette_ = Palette::None;
    bool mouseAvailable_ = false;
    bool mouseOn_ = false;
    int mouseX_ = 0, mouseY_ = 0;  // driver units of the last report on the screen
    int mouseHeld_ = 0;            // the buttons the driver was given
    int mouseIgnored_ = 0;         // buttons pressed outside the screen, still down
    TerminalInput input_;
    std::vector<TerminalEvent> events_;
    bool open_ = false;
    bool hungUp_ = false;  // the terminal's input has gone
    int lines_ = 0, cols_ = 0;
    Layout layout_;
    bool redrawAll_ = true;
    int shownBorder_ = -1;
    bool shownColour_ = true;
    std::array<Shown, TextScreen::kRows * TextScreen::kCols> shown_{};
};

}  // namespace hj
