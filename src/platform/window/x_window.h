#pragma once
// The window's own X window beneath SDL, for what SDL does not tell: that the
// connection to the X server broke or another client destroyed the window
// (Xlib's default handlers end the process at once, before the game can save
// itself), and the size the window really has.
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
    // The size the X server gives the window; false when it is not known.
    // Without a window manager a full-screen request changes nothing, while
    // SDL believes the window has the size of the screen.
    bool Size(int& width, int& height) const;

  private:
    void* display_ = nullptr;
    unsigned long window_ = 0;
};

}  // namespace hj
