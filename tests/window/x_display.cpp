/*
 * Runs a private X server and the program under test as child processes, and looks at the server's
 * screen and windows from outside. The VirtualDisplay constructor starts the server and learns its
 * number through a pipe; the name built from it is what the xdotool commands, the Xlib calls and
 * WindowProgram use to reach the display. Each Xlib helper opens a connection of its own and
 * closes it before returning, so none is held when the server is stopped. Both classes own their
 * child process: a pid above 0 means there is one still to be reaped, and -1 means there is none.
 */
#include "x_display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace hj {
namespace {

bool OnPath(const char* program) {
    // The shell's own lookup is used, so the answer follows PATH; its output is discarded and just
    // the exit status counts.
    const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// The lowest bit set in `mask` and the width of the mask.
int Shift(unsigned long mask) {
    // Counts the zero bits below the lowest set bit: 0x00FF0000 gives 16 and 0xFF gives 0. The
    // test of mask ends the loop for an empty mask, which gives 0.
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

}  // namespace

void SleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool XToolsInstalled() {
    return OnPath("Xvfb") && OnPath("xdotool");
}

VirtualDisplay::VirtualDisplay(int width, int height) {
    int ready[2];
    // Without a pipe no server is started, and the empty name_ makes Started() false.
    if (pipe(ready) != 0) return;
    server_ = fork();
    if (server_ == 0) {
        // Xvfb writes the display number it took to the descriptor once it is ready.
        dup2(ready[1], 3);
        // The server's input and output go to /dev/null, which keeps its messages out of the
        // test's own output.
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten",
               "tcp", "-noreset", static_cast<char*>(nullptr));
        // Reached when Xvfb could not be run. _exit leaves without running the exit handlers
        // copied from the test process, and closing the pipe ends the parent's wait early.
        _exit(127);
    }
    // The parent must drop its copy of the write end, or read() would not see the end of the pipe
    // when the server dies before writing a number.
    close(ready[1]);
    std::string number;
    // The limit of 10000 ms holds for each byte, not for the whole number. A timeout, the end of
    // the pipe or the newline ends the loop.
    pollfd wait{ready[0], POLLIN, 0};
    char c;
    while (poll(&wait, 1, 10000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    // The digits "99" become ":99". With no digits the name stays empty and Started() is false.
    if (!number.empty()) name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    Stop();
}

void VirtualDisplay::Stop() {
    // Setting server_ to -1 lets the destructor run after an explicit Stop() without signalling
    // again; kill() with -1 would reach far more than this child. name_ is kept, so Started()
    // stays true after a stop.
    if (server_ > 0) {
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
        server_ = -1;
    }
}

std::string VirtualDisplay::Xdotool(const std::string& arguments) const {
    // The arguments reach the shell as they are, so the caller quotes whatever the shell must not
    // split or expand. Errors are discarded: a failed command shows as missing output.
    const std::string command = "DISPLAY=" + name_ + " xdotool " + arguments + " 2>/dev/null";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        pclose(pipe);
    }
    return output;
}

void VirtualDisplay::RequestClose(unsigned long window) const {
    Display* x = XOpenDisplay(name_.c_str());
    if (!x) return;
    XEvent event{};
    // With an empty event mask the X server delivers the event to the client that created the
    // window, which is how a window manager sends WM_DELETE_WINDOW.
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, window, False, NoEventMask, &event);
    XFlush(x);
    XCloseDisplay(x);
}

std::vector<long> VirtualDisplay::Property32(unsigned long window, const std::string& name) const {
    std::vector<long> values;
    Display* x = XOpenDisplay(name_.c_str());
    if (!x) return values;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    // The length is counted in 32-bit units from offset 0, and AnyPropertyType accepts the
    // property whatever its type. A property that is not set comes back with format 0 and leaves
    // the list empty.
    if (XGetWindowProperty(x, window, XInternAtom(x, name.c_str(), False), 0, 1 << 24, False,
                           AnyPropertyType, &type, &format, &count, &left, &data) == Success &&
        data) {
        if (format == 32) {
            // Xlib hands over format 32 items as longs, even where a long has 64 bits, so the data
            // must not be read as 32-bit integers.
            const long* longs = reinterpret_cast<const long*>(data);
            values.assign(longs, longs + count);
        }
        XFree(data);
    }
    XCloseDisplay(x);
    return values;
}

std::string VirtualDisplay::WindowClass(unsigned long window) const {
    std::string name;
    Display* x = XOpenDisplay(name_.c_str());
    if (!x) return name;
    XClassHint hint{};
    if (XGetClassHint(x, window, &hint)) {
        // The class is copied into name before Xlib's strings are released.
        if (hint.res_class) name = hint.res_class;
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    XCloseDisplay(x);
    return name;
}

Screenshot TakeScreenshot(const VirtualDisplay& display) {
    Screenshot shot;
    Display* x = XOpenDisplay(display.Name().c_str());
    // A display that cannot be opened gives a screenshot of width and height 0 with no pixels, so
    // callers must check the size before At().
    if (!x) return shot;
    const Window root = DefaultRootWindow(x);
    XWindowAttributes attributes;
    XGetWindowAttributes(x, root, &attributes);
    if (XImage* image =
            XGetImage(x, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap)) {
        shot.width = image->width;
        shot.height = image->height;
        shot.pixels.resize(static_cast<std::size_t>(shot.width) * shot.height);
        const int rs = Shift(image->red_mask), gs = Shift(image->green_mask),
                  bs = Shift(image->blue_mask);
        // Pixels stored as 32-bit little-endian words are read straight from the row, which saves
        // a call per pixel; other layouts go through XGetPixel.
        const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
        for (int y = 0; y < shot.height; ++y) {
            // Rows are stepped by bytes_per_line, since they may be padded beyond the width.
            const auto* line =
                reinterpret_cast<const std::uint32_t*>(image->data + y * image->bytes_per_line);
            for (int px = 0; px < shot.width; ++px) {
                const unsigned long p = direct ? line[px] : XGetPixel(image, px, y);
                const std::uint32_t r = (p & image->red_mask) >> rs;
                const std::uint32_t g = (p & image->green_mask) >> gs;
                const std::uint32_t b = (p & image->blue_mask) >> bs;
                // With masks 0xFF0000, 0xFF00 and 0xFF the pixel 0x00123456 splits into 0x12, 0x34
                // and 0x56 and is stored as 0xFF123456, with alpha always full.
                shot.pixels[y * shot.width + px] = 0xFF000000u | r << 16 | g << 8 | b;
            }
        }
        XDestroyImage(image);
    }
    XCloseDisplay(x);
    return shot;
}

bool Screenshot::WritePng(const std::string& path, int x, int y, int w, int h) const {
    // The part must lie wholly inside the screenshot, because At() does not check its coordinates.
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(w) * h * 3);
    for (int row = y; row < y + h; ++row) {
        for (int col = x; col < x + w; ++col) {
            const std::uint32_t p = At(col, row);
            // The casts keep the low 8 bits: 0xFF123456 gives the bytes 0x12, 0x34, 0x56, and
            // alpha is dropped.
            rgb.push_back(static_cast<std::uint8_t>(p >> 16));
            rgb.push_back(static_cast<std::uint8_t>(p >> 8));
            rgb.push_back(static_cast<std::uint8_t>(p));
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGB;
    // The row stride is w * 3 because the rows are packed without padding. libpng returns 0 on
    // failure.
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), w * 3, nullptr) != 0;
}

WindowProgram::WindowProgram(const std::string& binary, const std::string& folder,
                             const VirtualDisplay& display)
    : WindowProgram(binary, folder, display.Name(), {}) {}

WindowProgram::WindowProgram(const std::string& binary, const std::string& folder,
                             const std::string& displayName, const Environment& environment)
    : outputPath_(folder + "/output.txt") {
    pid_ = fork();
    if (pid_ == 0) {
        // From here on relative paths are resolved against folder, and that includes binary and
        // outputPath_. Status 126 tells a failed chdir from 127, a program that could not be run.
        if (chdir(folder.c_str()) != 0) _exit(126);
        const int null = open("/dev/null", O_RDONLY);
        const int out = open(outputPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(null, 0);
        dup2(out, 1);
        dup2(out, 2);
        if (displayName.empty()) {
            unsetenv("DISPLAY");
        } else {
            setenv("DISPLAY", displayName.c_str(), 1);
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A sanitizer build of the program leaves out the leaks of the
        // system's libraries by itself, as it does when run by hand.
        unsetenv("LSAN_OPTIONS");
        // No terminal and a display: the program chooses the window itself.
        unsetenv("HOPJIG_SCREEN");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        // Applied last, so a test can put back a variable that was removed above or replace the
        // audio driver.
        for (const auto& [name, value] : environment) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
}

WindowProgram::~WindowProgram() {
    // waitpid with WNOHANG returns 0 just while the child is running. A child that has already
    // ended is reaped by this same call and needs no kill.
    if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

int WindowProgram::WaitForExit(double timeout_s) {
    // A steady clock keeps the timeout right when the system time is changed.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_s);
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // The child is reaped now and its pid may be reused, so forgetting it keeps the
            // destructor from killing another process. The status returned is the raw one, to be
            // read with WIFEXITED and its kin.
            pid_ = -1;
            return status;
        }
        SleepMs(50);
    }
    // On a timeout the program is left running and pid_ is kept, so the caller may wait again or
    // signal it.
    return -1;
}

std::string WindowProgram::Output() const {
    // The file is read afresh at each call, so this also works while the program runs and then
    // gives what it has written so far. A file that cannot be opened gives an empty string.
    std::ifstream in(outputPath_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace hj
