#pragma once
// Keys as SDL reports them, turned into the machine's keys.
#include <cstdint>

namespace hj {

// A key pressed (an SDL key code with its modifier state): the machine's key
// for keys that type no text (Esc, Enter, function and cursor keys, Ctrl with
// a letter, the keypad with NumLock off), or 0; typed characters come
// through KeyFromText.
int KeyFromSdlKey(std::int32_t sdlKey, std::uint16_t sdlMod);
// Alt+Enter: switches between the window and the full screen.
bool IsFullScreenToggle(std::int32_t sdlKey, std::uint16_t sdlMod);
// Text typed (UTF-8, one character): the code page 437 byte, or 0.
int KeyFromText(const char* utf8);

}  // namespace hj
