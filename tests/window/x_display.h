#pragma once
// A virtual X display for tests of the window: Xvfb on a free display number,
// screenshots of it, input through xdotool and the window manager's close
// request, and the program run on it.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hj {

// Whether Xvfb and xdotool can be run.
bool XToolsInstalled();

class VirtualDisplay {
  public:
    VirtualDisplay(int width, int height);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool Started() const { return !name_.empty(); }
    const std::string& Name() const { return name_; }  // ":N"

    // xdotool with `arguments` on this display; its output.
    std::string Xdotool(const std::string& arguments) const;
    // Asks the window to close, as its close button does.
    void RequestClose(unsigned long window) const;
    // Ends the server, as at a logout.
    void Stop();
    // A property of a window in format 32 (as Xlib's longs); empty when unset.
    std::vector<long> Property32(unsigned long window, const std::string& name) const;
    // The class part of a window's WM_CLASS; empty when unset.
    std::string WindowClass(unsigned long window) const;

  private:
    pid_t server_ = -1;
    std::string name_;
};

// The whole X screen, one 0xAARRGGBB pixel per point.
struct Screenshot {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[y * width + x]; }
    // Writes the part (x, y, w, h) as a PNG file.
    bool WritePng(const std::string& path, int x, int y, int w, int h) const;
};
Screenshot TakeScreenshot(const VirtualDisplay& display);

// The program started with no terminal (input from /dev/null, output to a
// file) from `folder`, on `display`.
class WindowProgram {
  public:
    // Variables set, or unset where the value is missing, after the usual ones.
    using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;
    WindowProgram(const std::string& binary, const std::string& folder,
                  const VirtualDisplay& display);
    // On the display named, which need not exist ("" leaves DISPLAY unset).
    WindowProgram(const std::string& binary, const std::string& folder,
                  const std::string& displayName, const Environment& environment);
    ~WindowProgram();  // kills it if it still runs
    WindowProgram(const WindowProgram&) = delete;
    WindowProgram& operator=(const WindowProgram&) = delete;

    pid_t Pid() const { return pid_; }
    // Waits up to `timeout_s` for it to end; its wait status, or -1.
    int WaitForExit(double timeout_s);
    std::string Output() const;

  private:
    pid_t pid_ = -1;
    std::string outputPath_;
};

void SleepMs(int ms);

}  // namespace hj
