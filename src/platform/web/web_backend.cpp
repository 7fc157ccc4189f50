#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>

#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/pixels/picture_fit.h"
#include "platform/web/web_keys.h"

// The page's side (web_page.js) keeps the input that arrived between the
// game's turns and the canvas; these calls reach it.

// The next input event: 0 when there is none, 1 a key (its name in `text`,
// the modifiers in numbers[0]), 2 the mouse (picture x, y and buttons in
// numbers[0..2], numbers[3] 1 for a touch or a pen).
EM_JS(int, hj_web_next_event, (int* numbers, char* text, int textSize),
      { return Module.hopjigPage.nextEvent(numbers, text, textSize); });
EM_JS(int, hj_web_has_events, (), { return Module.hopjigPage.hasEvents() ? 1 : 0; });
// Copies a part of the picture (0xAARRGGBB pixels) to the canvas.
EM_JS(void, hj_web_show, (const void* pixels, int width, int height, int x, int y, int w, int h),
      { Module.hopjigPage.show(pixels, width, height, x, y, w, h); });
// The browser's turn: returns after input arrives or `ms` milliseconds, or
// at once (0) after the browser has handled what was waiting.
EM_ASYNC_JS(void, hj_web_wait, (double ms), { await Module.hopjigPage.wait(ms); });
EM_JS(int, hj_web_letters, (char* text, int textSize),
      { return Module.hopjigPage.letters(text, textSize); });
EM_JS(void, hj_web_files_changed, (), { Module.hopjigPage.filesChanged(); });
EM_JS(void, hj_web_ended, (), { Module.hopjigPage.ended(); });

namespace {

hj::WebBackend* thePage = nullptr;

// How long the game may keep the page's thread between the browser's turns:
// about one frame of the display.
constexpr double kTurnInterval_s = 1.0 / 60.0;

}  // namespace

// Called by the page when it is hidden for good (closed, reloaded, left).
extern "C" EMSCRIPTEN_KEEPALIVE void hj_web_page_closing() {
    if (thePage) thePage->PageClosing();
}

// Called by the page when it is hidden, and before the browser freezes it.
extern "C" EMSCRIPTEN_KEEPALIVE void hj_web_page_hidden() {
    if (thePage) thePage->PageHidden();
}

// The screen as text, one line a row (code page 437 glyphs in UTF-8).
extern "C" EMSCRIPTEN_KEEPALIVE const char* hj_web_screen_text() {
    static std::string text;
    text = thePage ? thePage->ScreenText() : std::string();
    return text.c_str();
}

namespace hj {

std::string WebBackend::ScreenText() const {
    std::string text;
    if (!screen_) return text;
    for (int row = 1; row <= TextScreen::kRows; ++row) {
        std::string bytes;
        for (int col = 1; col <= TextScreen::kCols; ++col) {
            bytes += static_cast<char>(screen_->ReadCell(row, col).ch);
        }
        text += Cp437ToUtf8(bytes);
        text += '\n';
    }
    return text;
}

WebBackend::WebBackend() {
    thePage = this;
}

void WebBackend::Attach(Machine* machine) {
    machine_ = machine;
    if (machine) screen_ = &machine->screen;
}

std::string WebBackend::CommandLine() {
    std::array<char, 128> text{};
    const int length = hj_web_letters(text.data(), static_cast<int>(text.size()));
    return std::string(text.data(), static_cast<std::size_t>(std::max(length, 0)));
}

void WebBackend::FilesChanged() {
    hj_web_files_changed();
}

void WebBackend::Ended() {
    hj_web_ended();
}

void WebBackend::PageClosing() {
    if (!machine_ || closing_) return;
    closing_ = true;
    // Where the game waits for the browser, an event check could run: the
    // save runs as at a hangup's next event check.
    machine_->EndNow(SIGHUP);
}

void WebBackend::PageHidden() {
    if (!machine_ || closing_ || saving_) return;
    // The page calls in while the game waits for the browser; the save gives
    // the browser no turn of its own.
    saving_ = true;
    machine_->SaveNow();
    saving_ = false;
}

void WebBackend::Poll(Machine& machine) {
    std::array<int, 4> numbers{};
    std::array<char, 32> text{};
    while (const int kind =
               hj_web_next_event(numbers.data(), text.data(), static_cast<int>(text.size()))) {
        if (kind == kPageKeyEvent) {
            if (const int key = KeyFromBrowserKey(text.data(), numbers[0])) machine.PushKey(key);
        } else if (kind == kPageMouseEvent) {
            const PictureFit fit{1, 0, 0, picture_.Width(), picture_.Height()};
            const DriverPoint point = DriverPointOf(fit, picture_, numbers[0], numbers[1]);
            machine.mouse.Feed(point.x, point.y, numbers[2]);
            // A tap lifted where the game shows no pointer, so reads no
            // clicks (the title, a wait for any key, the help's pages), is
            // the space bar: a touch screen has no other key to go on.
            const bool lifted = touchDown_ && numbers[2] == 0;
            touchDown_ = numbers[3] != 0 && numbers[2] != 0;
            if (numbers[3] != 0 && lifted && !machine.mouse.PointerShown()) machine.PushKey(' ');
        }
    }
    const double blink = picture_.NextBlinkChange(drawn_s_);
    if (blink >= 0 && Now() >= blink) Present(machine.screen, machine.mouse);
    // A long stretch of work (the computer's search) polls often: every frame
    // or so the browser takes its turn, to draw the page and take input.
    if (Now() - yielded_s_ >= kTurnInterval_s) Yield();
}

void WebBackend::Yield() {
    if (closing_ || saving_) return;
    hj_web_wait(0);
    yielded_s_ = Now();
}

void WebBackend::Present(const TextScreen& screen, const MouseDriver& mouse) {
    drawn_s_ = Now();
    const PixelRect drawn = picture_.Draw(FrameOf(screen, mouse), drawn_s_);
    if (drawn.Empty()) return;
    hj_web_show(picture_.Pixels().data(), picture_.Width(), picture_.Height(), drawn.x, drawn.y,
                drawn.width, drawn.height);
}

void WebBackend::Sleep(double max_s) {
    if (closing_ || saving_) return;
    double wait_s = max_s;
    const double blink = picture_.NextBlinkChange(drawn_s_);
    if (blink >= 0) wait_s = std::min(wait_s, blink - Now());
    if (wait_s <= 0 || hj_web_has_events()) return;
    hj_web_wait(std::ceil(wait_s * 1000));
    yielded_s_ = Now();
}

}  // namespace hj
