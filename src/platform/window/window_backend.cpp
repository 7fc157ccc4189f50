#include "platform/window/window_backend.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/pixels/icon.h"
#include "platform/termination_signals.h"
#include "platform/window/window_keys.h"

namespace hj {
namespace {

// The first window takes at most this share of the desktop.
constexpr double kDesktopShare = 0.9;
constexpr int kMaxEventsPerPoll = 256;
// The window's icon goes up to this size; a window manager scales it further.
constexpr int kLargestWindowIcon = 64;

bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// SDL's drivers that draw nowhere a player can see.
bool ShowsNothing(const char* driver) {
    const std::string name = driver ? driver : "";
    return name == "offscreen" || name == "dummy" || name == "evdev";
}

std::string NoDisplay() {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return std::string("the display ") + display + " cannot be reached";
    return "no display to open it on (DISPLAY is not set)";
}

[[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string("HOPJIG cannot open its window: ") + what + ": " +
                             SDL_GetError());
}

}  // namespace

bool WindowBackend::DisplayAvailable() {
    return Named("DISPLAY") || Named("WAYLAND_DISPLAY");
}

WindowBackend::WindowBackend() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // The picture changes a few cells at a time: only those are copied to the
    // window's own framebuffer, which costs less than waking a graphics driver
    // (on machines without a graphics card, its many rendering threads) to
    // draw the whole window for every change.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The X window's class, whatever the program file is called: the desktop
    // entry's StartupWMClass names it, so that a desktop shows the window as
    // that entry's, with its name and icon. SDL reads it from the environment
    // when its video starts; a class the user set there stays.
    setenv("SDL_VIDEO_X11_WMCLASS", "hopjig", 0);
    XWindow::InstallHandlers();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        XWindow::RemoveHandlers();
        Fail("no video");
    }
    // With no display to reach SDL falls back to a driver that shows nothing,
    // and the game would run unseen; such a driver serves only when chosen.
    if (!Named("SDL_VIDEODRIVER") && ShowsNothing(SDL_GetCurrentVideoDriver())) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        XWindow::RemoveHandlers();
        throw std::runtime_error("HOPJIG cannot open its window: " + NoDisplay());
    }
    int scale = 1;
    SDL_Rect desktop;
    if (SDL_GetDisplayUsableBounds(0, &desktop) == 0) {
        scale = WholeScaleWithin(static_cast<int>(desktop.w * kDesktopShare),
                                 static_cast<int>(desktop.h * kDesktopShare), picture_.Width(),
                                 picture_.Height());
    }
    window_ =
        SDL_CreateWindow("HOPJIG", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         picture_.Width() * scale, picture_.Height() * scale, SDL_WINDOW_RESIZABLE);
    if (!window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        XWindow::RemoveHandlers();
        Fail("no window");
    }
    SDL_SetWindowMinimumSize(window_, picture_.Width(), picture_.Height());
    // The picture's pixels, as a surface to copy from.
    source_ = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Pixel*>(picture_.Pixels().data()), picture_.Width(), picture_.Height(), 32,
        picture_.Width() * static_cast<int>(sizeof(Pixel)), SDL_PIXELFORMAT_ARGB8888);
    if (!source_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        XWindow::RemoveHandlers();
        Fail("no picture");
    }
    SDL_SysWMinfo system;
    SDL_VERSION(&system.version);
#if defined(SDL_VIDEO_DRIVER_X11)
    if (SDL_GetWindowWMInfo(window_, &system) && system.subsystem == SDL_SYSWM_X11) {
        displayFd_ = ConnectionNumber(system.info.x11.display);
        x_ = std::make_unique<XWindow>(system.info.x11.display, system.info.x11.window);
        // The X events themselves, for a window destroyed by another client.
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
#endif
    if (!x_) x_ = std::make_unique<XWindow>();
    SetIcon();
    InstallTerminationSignals();
    SDL_StartTextInput();
    showAgain_ = true;
}

void WindowBackend::SetIcon() {
    std::vector<std::vector<Pixel>> icons;
    for (const int size : kIconSizes) {
        if (size <= kLargestWindowIcon) icons.push_back(IconImage(size));
    }
    std::vector<Pixel>& largest = icons.back();
    const int size = kLargestWindowIcon;
    if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
            largest.data(), size, size, 32, size * static_cast<int>(sizeof(Pixel)),
            SDL_PIXELFORMAT_ARGB8888)) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
    x_->SetIcons(icons);
}

WindowBackend::~WindowBackend() {
    RemoveTerminationSignals();
    SDL_FreeSurface(source_);
    // With the connection broken SDL's video is left as it is: the process
    // ends next. On a destroyed window the errors of SDL's requests are taken
    // as that window's.
    if (x_->ConnectionBroken()) return;
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    x_.reset();
    XWindow::RemoveHandlers();
}

bool WindowBackend::Gone(Machine& machine) {
    if (!x_->Lost()) return false;
    // The game saves itself as at a hangup, with nothing drawn or read.
    machine.RequestTerminate(SIGHUP);
    return true;
}

void WindowBackend::Poll(Machine& machine) {
    if (const int signal = TerminationSignalReceived()) machine.RequestTerminate(signal);
    if (Gone(machine)) return;
    // One pump of the window system's events, then the queue as it stands.
    SDL_PumpEvents();
    SDL_Event event;
    for (int i = 0; i < kMaxEventsPerPoll &&
                    SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
         ++i) {
        Handle(event, machine);
    }
    if (Gone(machine)) return;
    if (mouseButtons_ != 0) ReleaseUnheldButtons(machine);
    const double blink = picture_.NextBlinkChange(drawn_s_);
    if (blink >= 0 && Now() >= blink) {
        Present(machine.screen, machine.mouse);
    } else if (showAgain_) {
        Show();
    }
}

void WindowBackend::Handle(const SDL_Event& event, Machine& machine) {
    switch (event.type) {
        case SDL_QUIT:
            // The window's close button: an end as by a hangup, the game saved.
            closedByPlayer_ = true;
            machine.RequestTerminate(SIGHUP);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                closedByPlayer_ = true;
                machine.RequestTerminate(SIGHUP);
            } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                       event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                       event.window.event == SDL_WINDOWEVENT_SHOWN ||
                       event.window.event == SDL_WINDOWEVENT_RESTORED) {
                showAgain_ = true;
            }
            break;
        case SDL_KEYDOWN: {
            const SDL_Keysym key = event.key.keysym;
            if (IsFullScreenToggle(key.sym, key.mod)) {
                if (!event.key.repeat) ToggleFullScreen();
            } else if (const int machineKey = KeyFromSdlKey(key.sym, key.mod)) {
                machine.PushKey(machineKey);
            }
            break;
        }
        case SDL_TEXTINPUT:
            if (const int machineKey = KeyFromText(event.text.text)) machine.PushKey(machineKey);
            break;
        case SDL_MOUSEMOTION:
            FeedMouse(machine, event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (x_->OnX()) break;  // taken from the X events themselves
            const int bit = event.button.button == SDL_BUTTON_LEFT     ? 1
                            : event.button.button == SDL_BUTTON_RIGHT  ? 2
                            : event.button.button == SDL_BUTTON_MIDDLE ? 4
                                                                       : 0;
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                mouseButtons_ |= bit;
            } else {
                mouseButtons_ &= ~bit;
            }
            FeedMouse(machine, event.button.x, event.button.y);
            break;
        }
#if defined(SDL_VIDEO_DRIVER_X11)
        case SDL_SYSWMEVENT:
            if (event.syswm.msg->subsystem == SDL_SYSWM_X11) {
                const XEvent& x = event.syswm.msg->msg.x11.event;
                if (x.type == DestroyNotify) x_->Destroyed(x.xdestroywindow.window);
                int buttons = mouseButtons_, pointX = 0, pointY = 0;
                if (x_->PointerEvent(&x, buttons, pointX, pointY) && buttons != mouseButtons_) {
                    mouseButtons_ = buttons;
                    FeedMouse(machine, pointX, pointY);
                }
            }
            break;
#endif
        default:
            break;
    }
}

void WindowBackend::FeedMouse(Machine& machine, int x, int y) {
    const DriverPoint point = DriverPointOf(fit_, picture_, x, y);
    machine.mouse.Feed(point.x, point.y, mouseButtons_);
}

void WindowBackend::ReleaseUnheldButtons(Machine& machine) {
    // Outside the window, or without the keyboard focus, SDL holds no grab of
    // the pointer (and gives up the one X took at the press): a release there
    // reaches no event of the window. The buttons really held are asked then.
    if (SDL_GetMouseFocus() == window_ && SDL_GetKeyboardFocus() == window_) return;
    int x = 0, y = 0;
    const Uint32 held = SDL_GetGlobalMouseState(&x, &y);
    const int bits = (held & SDL_BUTTON_LMASK ? 1 : 0) | (held & SDL_BUTTON_RMASK ? 2 : 0) |
                     (held & SDL_BUTTON_MMASK ? 4 : 0);
    if ((mouseButtons_ & ~bits) == 0) return;
    mouseButtons_ &= bits;
    int windowX = 0, windowY = 0;
    SDL_GetWindowPosition(window_, &windowX, &windowY);
    FeedMouse(machine, x - windowX, y - windowY);
}

void WindowBackend::Present(const TextScreen& screen, const MouseDriver& mouse) {
    if (x_->Lost()) return;
    drawn_s_ = Now();
    const PixelRect drawn = picture_.Draw(FrameOf(screen, mouse), drawn_s_);
    // On the PC only the driver's pointer shows; while the game hides it the
    // desktop's pointer stands in, so the mouse is never lost.
    if (mouse.PointerShown() != pointerHidden_) {
        pointerHidden_ = mouse.PointerShown();
        SDL_ShowCursor(pointerHidden_ ? SDL_DISABLE : SDL_ENABLE);
    }
    if (showAgain_) {
        Show();
        return;
    }
    if (drawn.Empty()) return;
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) return;
    SDL_Rect from{drawn.x, drawn.y, drawn.width, drawn.height};
    SDL_Rect to{fit_.x + drawn.x * fit_.scale, fit_.y + drawn.y * fit_.scale,
                drawn.width * fit_.scale, drawn.height * fit_.scale};
    SDL_BlitScaled(source_, &from, target, &to);
    SDL_UpdateWindowSurfaceRects(window_, &to, 1);
}

void WindowBackend::Show() {
    showAgain_ = false;
    if (x_->Lost()) return;
    // The window's framebuffer follows the size SDL believes the window has;
    // the picture is laid out for the size it really has, which differs after
    // a full-screen request that no window manager carried out.
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) return;
    int width = target->w, height = target->h;
    if (int realWidth = 0, realHeight = 0; x_->Size(realWidth, realHeight)) {
        width = std::min(width, realWidth);
        height = std::min(height, realHeight);
    }
    fit_ = FitPicture(width, height, picture_.Width(), picture_.Height());
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    SDL_Rect to{fit_.x, fit_.y, fit_.width, fit_.height};
    SDL_BlitScaled(source_, nullptr, target, &to);
    SDL_UpdateWindowSurface(window_);
}

void WindowBackend::ToggleFullScreen() {
    fullScreen_ = !fullScreen_;
    SDL_SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    showAgain_ = true;
}

void WindowBackend::Sleep(double max_s) {
    double wait_s = max_s;
    const double now = Now();
    const double blink = picture_.NextBlinkChange(drawn_s_);
    if (blink >= 0) wait_s = std::min(wait_s, blink - now);
    if (wait_s <= 0 || showAgain_ || x_->Lost() || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
        return;
    const int wait_ms = static_cast<int>(std::ceil(wait_s * 1000));
    // Input, a window event or the time ends it; Poll takes the events. On X
    // the wait is on the display's connection itself: SDL's own wait reads
    // the connection over and over for every wake-up.
    if (displayFd_ >= 0) {
        pollfd display{displayFd_, POLLIN, 0};
        ::poll(&display, 1, wait_ms);
    } else {
        SDL_WaitEventTimeout(nullptr, wait_ms);
    }
}

}  // namespace hj
