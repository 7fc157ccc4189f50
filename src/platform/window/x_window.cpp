#include "platform/window/x_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cmath>
#include <cstdio>

namespace hj {
namespace {

// Xlib calls its handlers without a context of ours, so what they learn is
// kept here; there is one window.
Window gWindow = 0;
bool gConnectionBroken = false;
bool gWindowDestroyed = false;
XErrorHandler gPreviousErrorHandler = nullptr;
XIOErrorHandler gPreviousIOErrorHandler = nullptr;
// Errors reported on stderr, so that one repeated does not flood it.
constexpr int kErrorsReported = 5;
int gErrorsReported = 0;

// A broken connection (the server ended, or killed this client): the default
// handler prints and exits. This one notes it and returns; so does the exit
// handler below, after which Xlib marks the display broken and every later
// call on it returns at once. The game then saves itself and ends.
int OnIOError(Display*) {
    gConnectionBroken = true;
    return 0;
}

void OnIOErrorExit(Display*, void*) {
    gConnectionBroken = true;
}

// A request that failed. One on the window itself once it is destroyed says
// so (it may come before the DestroyNotify); any other is reported and left,
// as the default handler would end the process without a save.
int OnError(Display*, XErrorEvent* error) {
    if (gWindow != 0 && error->resourceid == gWindow &&
        (error->error_code == BadWindow || error->error_code == BadDrawable)) {
        gWindowDestroyed = true;
    } else if (!gWindowDestroyed && gErrorsReported < kErrorsReported) {
        ++gErrorsReported;
        std::fprintf(stderr, "hopjig: X error %d on request %d.%d (ignored)\n", error->error_code,
                     error->request_code, error->minor_code);
    }
    return 0;
}

}  // namespace

void XWindow::InstallHandlers() {
    gConnectionBroken = false;
    gWindowDestroyed = false;
    gPreviousErrorHandler = XSetErrorHandler(OnError);
    gPreviousIOErrorHandler = XSetIOErrorHandler(OnIOError);
}

void XWindow::RemoveHandlers() {
    XSetErrorHandler(gPreviousErrorHandler);
    XSetIOErrorHandler(gPreviousIOErrorHandler);
}

XWindow::XWindow(void* display, unsigned long window) : display_(display), window_(window) {
    gWindow = window;
    XSetIOErrorExitHandler(static_cast<Display*>(display_), OnIOErrorExit, nullptr);
}

XWindow::~XWindow() {
    if (display_) gWindow = 0;
}

const char* XWindow::Lost() const {
    if (gConnectionBroken) return "the connection to the display was lost";
    if (gWindowDestroyed) return "the window was destroyed";
    return nullptr;
}

bool XWindow::ConnectionBroken() const {
    return gConnectionBroken;
}

void XWindow::Destroyed(unsigned long window) {
    if (display_ && window == window_) gWindowDestroyed = true;
}

bool XWindow::PointerEvent(const void* xevent, int& buttons, int& x, int& y) const {
    const XEvent& event = *static_cast<const XEvent*>(xevent);
    if (!display_ || event.xany.window != window_) return false;
    switch (event.type) {
        case ButtonPress:
        case ButtonRelease: {
            // X's buttons 4 to 7 are the wheels, 8 and up the extra buttons.
            const unsigned button = event.xbutton.button;
            const int bit = button == Button1   ? 1
                            : button == Button3 ? 2
                            : button == Button2 ? 4
                                                : 0;
            if (bit == 0) return false;
            buttons = event.type == ButtonPress ? buttons | bit : buttons & ~bit;
            x = event.xbutton.x;
            y = event.xbutton.y;
            return true;
        }
        case MotionNotify:
        case EnterNotify:
        case LeaveNotify: {
            const unsigned state =
                event.type == MotionNotify ? event.xmotion.state : event.xcrossing.state;
            const int held = (state & Button1Mask ? 1 : 0) | (state & Button3Mask ? 2 : 0) |
                             (state & Button2Mask ? 4 : 0);
            buttons &= held;
            x = event.type == MotionNotify ? event.xmotion.x : event.xcrossing.x;
            y = event.type == MotionNotify ? event.xmotion.y : event.xcrossing.y;
            return true;
        }
        default:
            return false;
    }
}

void XWindow::SetIcons(const std::vector<std::vector<std::uint32_t>>& icons) const {
    if (!display_ || Lost()) return;
    // Format 32 properties are longs in Xlib, whatever their size.
    std::vector<long> data;
    for (const std::vector<std::uint32_t>& icon : icons) {
        const long size = std::lround(std::sqrt(static_cast<double>(icon.size())));
        data.push_back(size);
        data.push_back(size);
        data.insert(data.end(), icon.begin(), icon.end());
    }
    Display* display = static_cast<Display*>(display_);
    XChangeProperty(display, window_, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(data.data()),
                    static_cast<int>(data.size()));
}

bool XWindow::Size(int& width, int& height) const {
    if (!display_ || Lost()) return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(static_cast<Display*>(display_), window_, &attributes)) return false;
    // The request fails on a window just destroyed: its error says so.
    if (Lost()) return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

}  // namespace hj
