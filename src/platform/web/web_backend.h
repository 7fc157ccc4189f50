#pragma once
// The real machine's screen, keyboard and mouse on a web page: the text screen
// drawn in pixels on the page's canvas, keys, mouse and touch from the page.
// The game runs on the page's one thread; its waits and event checks give the
// browser its turn (Asyncify), so the page stays live while the game waits or
// the computer searches.
#include <string>

#include "platform/pixels/screen_renderer.h"
#include "platform/real_backend.h"

namespace hj {

class WebBackend : public RealBackend {
  public:
    // The folder of the data files, kept in the browser's storage.
    static constexpr const char* kDataFolder = "/hopjig";

    WebBackend();
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // The command-line letters, from the page's address (?letters=ms).
    static std::string CommandLine();
    // The machine whose game the page saves when it is closed (none once the
    // program has ended). Its screen stays readable as text after the end,
    // as the program leaves its last screen on the page.
    void Attach(Machine* machine);
    // A data file was written or deleted: the page copies the folder to the
    // browser's storage.
    static void FilesChanged();
    // The program has ended: the page says so.
    static void Ended();

    // The page is being closed or reloaded: the game is saved now, as a hangup
    // saves it, because the page will give it no further turn.
    void PageClosing();
    // The page is hidden (another tab in front, the browser minimised or
    // about to freeze the page): the browser may end it unseen from now on,
    // so the game is saved as a hangup would save it, and plays on.
    void PageHidden();
    // The screen as text (for tests and assistive tools).
    std::string ScreenText() const;

    void Poll(Machine& machine) override;
    void Present(const TextScreen& screen, const MouseDriver& mouse) override;
    void Sleep(double max_s) override;
    bool ColourDisplay() override { return true; }
    bool MouseAvailable() override { return true; }

  private:
    void Yield();

    ScreenRenderer picture_;
    Machine* machine_ = nullptr;
    const TextScreen* screen_ = nullptr;  // the machine's, which outlives the program
    double drawn_s_ = 0;                  // machine time of the picture last drawn
    double yielded_s_ = 0;                // machine time the browser last had its turn
    bool closing_ = false;                // the page is closing: no more turns for the browser
    bool saving_ = false;                 // a save from the page runs: no turns for the browser
    bool touchDown_ = false;              // a touch or a pen is down on the picture
};

}  // namespace hj
