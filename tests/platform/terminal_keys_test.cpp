/*
 * Checks how KeyFromCharacter turns single characters into key codes, from plain ASCII and control
 * codes to Unicode.
 */
#include "platform/terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include "platform/keys.h"

namespace hj {
namespace {

TEST(TerminalKeysTest, Characters) {
    struct Case {
        unsigned int character;
        int key;
    };
    // Characters beyond ASCII map to code page 437, é to 130 for example; the euro sign 0x20AC has
    // no place there and gives kNoKey.
    for (const Case c : {Case{'a', 'a'},
                         {'Y', 'Y'},
                         {4, KeyCtrlD},
                         {27, KeyEsc},
                         {13, KeyEnter},
                         {'\n', KeyEnter},
                         {127, KeyBackspace},
                         {0xE9, 130},
                         {0x2588, 219},
                         {0x20AC, kNoKey}}) {
        EXPECT_EQ(KeyFromCharacter(c.character), c.key) << c.character;
    }
}

}  // namespace
}  // namespace hj
