#pragma once
// Typed characters turned into the machine's keys.
namespace hj {

// A typed character (a Unicode code point): the code page 437 byte, or 0.
int KeyFromCharacter(unsigned int character);

}  // namespace hj
