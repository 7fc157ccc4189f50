#pragma once
// Keys as the terminal library reports them, turned into the machine's keys.
namespace hj {

// A key code of the terminal library (KEY_F(1), KEY_UP, ...): the machine's
// extended key, or 0 for keys it does not know.
int KeyFromTerminalCode(int code);
// A typed character (a Unicode code point): the code page 437 byte, or 0.
int KeyFromCharacter(unsigned int character);

}  // namespace hj
