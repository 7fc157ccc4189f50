#pragma once
// The window's own X window beneath SDL, for what SDL does not tell: that the
// connection to the X server broke or another client destroyed the window
// (Xlib's default handlers end the process at once, before the game can save
// itself), and the size the window really has.
#include <cstdint>
#include <vector>

namespace hj {

class XWindow {
  public:
    // Xlib's error handlers belong to the whole process. They are installed
    // before SDL opens its display, so that SDL's own handler, which passes
    // on what it does not expect, passes it to them; they are removed once
    // SDL has closed its display.
    static void InstallHandlers();
    static void RemoveHandlers();

    // Not on X: nothing is lost and no size is known.
    XWindow() = default;
    // `display` is the Xlib Display of `window`.
    XWindow(void* display, unsigned long window);
    ~XWindow();
    XWindow(const XWindow&) = delete;
    XWindow& operator=(const XWindow&) = delete;

    bool OnX() const { return display_ != nullptr; }
    // Why the window is gone, or null. Once it is, nothing more may be asked
    // of X: no drawing, no events.
    const char* Lost() const;
    // The connection itself is gone: SDL cannot even close its display (it
    // keeps a second connection, whose end would again end the process).
    bool ConnectionBroken() const;
    // A DestroyNotify the window system reported.
    void Destroyed(unsigned long window);
    // The mouse driver's buttons (1 left, 2 right, 4 middle) as an X event of
    // the window leaves them, and the point it came at; false for an event
    // that does not tell. Presses and releases are taken from X itself, not
    // from SDL, which drops a press while it believes that button is still
    // down after a release it never got. Pointer motion and crossings carry
    // the buttons held: one not among them is released, as the terminal's
    // mouse reports are read.
    bool PointerEvent(const void* xevent, int& buttons, int& x, int& y) const;
    // The window's icon at several sizes (_NET_WM_ICON), for the window
    // manager to take the size it shows: SDL sets one. Each icon is square,
    // 0xAARRGGBB pixels row by row.
    void SetIcons(const std::vector<std::vector<std::uint32_t>>& icons) const;
    // The size the X server gives the window; false when it is not known.
    // Without a window manager a full-screen request changes nothing, while
    // SDL believes the window has the size of the screen.
    bool Size(int& width, int& height) const;

  private:
    void* display_ = nullptr;
    unsigned long window_ = 0;
};

}  // namespace hj
