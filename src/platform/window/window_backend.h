#pragma once
// The real machine's screen, keyboard and mouse in a window of its own: the
// text screen drawn in pixels as the PC's display showed it, through SDL2.
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "platform/pixels/picture_fit.h"
#include "platform/pixels/screen_renderer.h"
#include "platform/real_backend.h"
#include "platform/window/x_window.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace hj {

class WindowBackend : public RealBackend {
  public:
    // Whether a display to open a window on is named in the environment.
    static bool DisplayAvailable();

    // Opens the window; throws std::runtime_error when it cannot.
    WindowBackend();
    ~WindowBackend() override;
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    // The player closed the window (the program was then ended as by a hangup).
    bool ClosedByPlayer() const { return closedByPlayer_; }
    // Why the window went away under the program (the program was then ended
    // as by a hangup, with nothing drawn after), or null.
    const char* Lost() const { return x_->Lost(); }

    void Poll(Machine& machine) override;
    void Present(const TextScreen& screen, const MouseDriver& mouse) override;
    void Sleep(double max_s) override;
    bool ColourDisplay() override { return true; }
    bool MouseAvailable() override { return true; }

  private:
    void Handle(const SDL_Event& event, Machine& machine);
    void FeedMouse(Machine& machine, int x, int y);
    void ReleaseUnheldButtons(Machine& machine);
    void Show();
    void ToggleFullScreen();
    void SetIcon();
    bool Gone(Machine& machine);

    ScreenRenderer picture_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* source_ = nullptr;  // the picture's pixels
    PictureFit fit_;
    std::unique_ptr<XWindow> x_;
    int displayFd_ = -1;  // the X display's connection, to wait on
    double drawn_s_ = 0;  // machine time of the picture last drawn
    int mouseButtons_ = 0;
    bool pointerHidden_ = false;
    bool fullScreen_ = false;
    bool closedByPlayer_ = false;
    bool showAgain_ = false;  // the window needs the picture again (exposed, resized)
};

}  // namespace hj
