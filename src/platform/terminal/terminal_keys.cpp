#include "platform/terminal/terminal_keys.h"

#include "platform/cp437.h"
#include "platform/keys.h"

namespace hj {

int KeyFromCharacter(unsigned int character) {
    if (character == '\n') return KeyEnter;     // a terminal that sends LF for Enter
    if (character == 127) return KeyBackspace;  // most terminals send DEL for it
    if (character < 128) return static_cast<int>(character);
    const int code = UnicodeToCp437(static_cast<char32_t>(character));
    return code > 0 ? code : kNoKey;
}

}  // namespace hj
