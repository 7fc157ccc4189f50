#pragma once
// Keys as a browser names them (KeyboardEvent.key), turned into the machine's
// keys. No browser here, so it can be tested natively.
#include <string_view>

namespace hj {

// The kinds of input event the page hands over, one at a time.
enum PageEventKind : int {
    kNoPageEvent = 0,
    kPageKeyEvent = 1,    // a key: its browser name and the modifiers
    kPageMouseEvent = 2,  // the mouse: picture x, y and buttons
};

// The modifier keys held, as the page reports them.
enum BrowserModifier : int {
    kBrowserShift = 1,
    kBrowserCtrl = 2,
    kBrowserAlt = 4,
    kBrowserMeta = 8,
};

// The machine's key for a browser key name and its modifiers, or 0 for keys
// the game does not read (modifier keys alone, dead keys, Alt or Meta with a
// character, which are the browser's and the desktop's shortcuts).
int KeyFromBrowserKey(std::string_view key, int modifiers);

}  // namespace hj
