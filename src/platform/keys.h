#pragma once
// Key codes delivered by the keyboard: 0 means "no key", 1..255 are characters
// (code page 437 bytes, lower case kept), and extended keys are kExtended + the
// PC scan code, the way the BIOS reports them after a zero byte.
namespace hj {

constexpr int kNoKey = 0;
constexpr int kExtended = 0x100;

constexpr int KeyCtrlD = 4;
constexpr int KeyBackspace = 8;
constexpr int KeyTab = 9;
constexpr int KeyEnter = 13;
constexpr int KeyEsc = 27;

constexpr int KeyShiftTab = kExtended + 15;

constexpr int KeyF1 = kExtended + 59;  // F1..F10 are scan codes 59..68
constexpr int KeyF10 = kExtended + 68;
constexpr int KeyHome = kExtended + 71;
constexpr int KeyUp = kExtended + 72;
constexpr int KeyPgUp = kExtended + 73;
constexpr int KeyLeft = kExtended + 75;
constexpr int KeyRight = kExtended + 77;
constexpr int KeyEnd = kExtended + 79;
constexpr int KeyDown = kExtended + 80;
constexpr int KeyPgDn = kExtended + 81;
constexpr int KeyIns = kExtended + 82;
constexpr int KeyDel = kExtended + 83;
constexpr int KeyF11 = kExtended + 133;
constexpr int KeyF12 = kExtended + 134;

// Letters are compared in upper case, whichever case was typed.
constexpr int UpperCase(int key) {
    return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
}
// The typed character in upper case; 0 for no key and for an extended key.
constexpr char UpperCaseChar(int key) {
    return key > 0 && key < 256 ? static_cast<char>(UpperCase(key)) : 0;
}

constexpr int KeyF(int n) {
    return KeyF1 + n - 1;
}  // n = 1..10

}  // namespace hj
