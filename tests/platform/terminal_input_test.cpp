#include "platform/terminal/terminal_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"

namespace hj {
namespace {

using Events = std::vector<TerminalEvent>;

TerminalEvent K(int key) {
    return {TerminalEvent::Kind::Key, key};
}

TerminalEvent M(int col, int row, int buttons) {
    TerminalEvent event;
    event.kind = TerminalEvent::Kind::Mouse;
    event.col = col;
    event.row = row;
    event.buttons = buttons;
    return event;
}

// Writes only the fields that matter for the kind of event, so the unused ones cannot cause a
// mismatch, and a failed comparison prints both lists readably.
std::string Describe(const Events& events) {
    std::string text;
    for (const TerminalEvent& e : events) {
        if (e.kind == TerminalEvent::Kind::Key) {
            text += "key " + std::to_string(e.key) + "; ";
        } else {
            text += "mouse " + std::to_string(e.col) + "," + std::to_string(e.row) + " buttons " +
                    std::to_string(e.buttons) + "; ";
        }
    }
    return text;
}

// The chunks as successive reads 1 ms apart, each well within the escape delay.
Events Decode(const std::vector<std::string>& chunks) {
    TerminalInput input;
    Events events;
    double now = 0;
    for (const std::string& chunk : chunks) {
        input.Feed(chunk, now, events);
        now += 0.001;
    }
    // Expire is not called here, so bytes still held back as the start of a sequence produce no
    // event.
    return events;
}

// The same bytes in one read, in two reads split at every place, and one byte
// per read all give `expected`.
void ExpectAtEverySplit(const std::string& bytes, const Events& expected) {
    EXPECT_EQ(Describe(Decode({bytes})), Describe(expected)) << "one read";
    // Cuts run from 1 to size - 1, so neither read is empty.
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
        EXPECT_EQ(Describe(Decode({bytes.substr(0, cut), bytes.substr(cut)})), Describe(expected))
            << "split after byte " << cut;
    }
    std::vector<std::string> single;
    for (const char c : bytes) single.emplace_back(1, c);
    EXPECT_EQ(Describe(Decode(single)), Describe(expected)) << "a byte per read";
}

TEST(TerminalInputTest, KeySequencesOfCommonTerminals) {
    struct Case {
        const char* bytes;
        Events keys;
    };
    const Case cases[] = {
        {"\033[A\033[B\033[C\033[D", {K(KeyUp), K(KeyDown), K(KeyRight), K(KeyLeft)}},
        {"\033OA\033OD", {K(KeyUp), K(KeyLeft)}},  // cursor keys in application mode
        {"\033[1;5A", {K(KeyUp)}},                 // with a modifier
        {"\033OP\033OQ\033OR\033OS", {K(KeyF(1)), K(KeyF(2)), K(KeyF(3)), K(KeyF(4))}},
        {"\033[11~\033[15~\033[17~\033[21~", {K(KeyF(1)), K(KeyF(5)), K(KeyF(6)), K(KeyF(10))}},
        {"\033[23~\033[24~", {K(kExtended + 133), K(kExtended + 134)}},
        {"\033[[A\033[[E", {K(KeyF(1)), K(KeyF(5))}},  // the Linux console
        {"\033[H\033[F\033[1~\033[4~", {K(KeyHome), K(KeyEnd), K(KeyHome), K(KeyEnd)}},
        {"\033[2~\033[3~\033[5~\033[6~", {K(KeyIns), K(KeyDel), K(KeyPgUp), K(KeyPgDn)}},
        {"\033[Z", {K(kExtended + 15)}},
        {"\033Op\033Oy\033OM", {K('0'), K('9'), K(KeyEnter)}},  // the keypad
        {"\r\n\177\004\t", {K(KeyEnter), K(KeyEnter), K(KeyBackspace), K(KeyCtrlD), K(KeyTab)}},
        {"a\033[Bb", {K('a'), K(KeyDown), K('b')}},
        {"\xC3\xA9\xE2\x96\x88", {K(130), K(219)}},  // é and a full block in UTF-8
        {"\033[99~\033[?1;2c\033[200~x", {K('x')}},  // unknown sequences are dropped whole
        {"\xFF\xC3y", {K('y')}},                     // bytes that are no character
        {"\023a\021", {K('a')}},                     // Ctrl+S and Ctrl+Q: flow control, no keys
    };
    for (const Case& c : cases) ExpectAtEverySplit(c.bytes, c.keys);
}

TEST(TerminalInputTest, TheTerminalsOwnSequencesComeFirst) {
    TerminalInput input;
    input.AddKeySequence("\033[25~", KeyF(1));
    // ESC O A is otherwise the Up key, so this checks that an added sequence overrides a built-in
    // one. ESC [ A was not added and still gives Up.
    input.AddKeySequence("\033OA", KeyDown);
    Events events;
    input.Feed("\033[25~\033OA\033[A", 0, events);
    EXPECT_EQ(Describe(events), Describe({K(KeyF(1)), K(KeyDown), K(KeyUp)}));
}

TEST(TerminalInputTest, EscAloneIsTheEscKeyAfterTheEscapeDelay) {
    TerminalInput input;
    Events events;
    input.Feed("\033", 1.0, events);
    input.Expire(1.0 + TerminalInput::kEscapeDelay_s / 2, events);
    EXPECT_TRUE(events.empty()) << "it may still start a sequence";
    EXPECT_DOUBLE_EQ(input.Deadline(), 1.0 + TerminalInput::kEscapeDelay_s);
    input.Expire(1.0 + TerminalInput::kEscapeDelay_s, events);
    EXPECT_EQ(Describe(events), Describe({K(KeyEsc)}));

    // Late bytes after it are keys of their own; an Esc that ends a read
    // before a key is Esc, then the key; two of them are two.
    events.clear();
    input.Feed("[A", 1.1, events);
    input.Feed("\033", 1.2, events);
    input.Feed("y\033", 1.21, events);
    input.Feed("\033", 1.22, events);
    input.Expire(1.3, events);
    EXPECT_EQ(Describe(events),
              Describe({K('['), K('A'), K(KeyEsc), K('y'), K(KeyEsc), K(KeyEsc)}));
}

// Alt and a key come as Esc and the key in one read, and no question takes
// them: they are dropped whole, whatever the key. Where a read ends right
// after the Esc, the Esc was typed on its own just before the key: Esc, then
// the key.
TEST(TerminalInputTest, AltAndAKeyInOneReadIsNoKey) {
    struct Case {
        const char* name;
        std::string bytes;
        Events alt;    // in one read, and cut anywhere but right after an Esc
        Events typed;  // cut right after the Esc, and a byte per read
    };
    const Case cases[] = {
        {"Alt+D inside a move", "1\033d2", {K('1'), K('2')}, {K('1'), K(KeyEsc), K('d'), K('2')}},
        {"Alt+N", "\033n", {}, {K(KeyEsc), K('n')}},
        {"Alt+Shift+Y", "\033Y", {}, {K(KeyEsc), K('Y')}},
        {"Alt+0", "\0330x", {K('x')}, {K(KeyEsc), K('0'), K('x')}},
        {"Alt+Enter", "\033\r", {}, {K(KeyEsc), K(KeyEnter)}},
        {"Alt and a letter in UTF-8", "\033\xC3\xA9y", {K('y')}, {K(KeyEsc), K(130), K('y')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t esc = c.bytes.find('\033');
        EXPECT_EQ(Describe(Decode({c.bytes})), Describe(c.alt)) << "one read";
        for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
            EXPECT_EQ(Describe(Decode({c.bytes.substr(0, cut), c.bytes.substr(cut)})),
                      Describe(cut == esc + 1 ? c.typed : c.alt))
                << "split after byte " << cut;
        }
        std::vector<std::string> single;
        for (const char ch : c.bytes) single.emplace_back(1, ch);
        EXPECT_EQ(Describe(Decode(single)), Describe(c.typed)) << "a byte per read";
    }

    // Alt with a key that is a sequence is that key, as with the sequences
    // that carry a modifier: Alt+Up as some terminals send it.
    EXPECT_EQ(Describe(Decode({"\033\033[A"})), Describe({K(KeyUp)}));
    EXPECT_EQ(Describe(Decode({"\033\033", "[A"})), Describe({K(KeyUp)}));
    EXPECT_EQ(Describe(Decode({"\033", "\033[A"})), Describe({K(KeyEsc), K(KeyUp)}));

    // Alt and "O" or "[" wait for a sequence that never comes; then nothing,
    // unless the Esc was typed on its own.
    for (const bool lone : {false, true}) {
        SCOPED_TRACE(lone ? "Esc, then O" : "Alt+O");
        TerminalInput input;
        Events events;
        if (lone) {
            input.Feed("\033", 0, events);
            input.Feed("O", 0.001, events);
        } else {
            input.Feed("\033O", 0, events);
        }
        input.Expire(1, events);
        EXPECT_EQ(Describe(events), Describe(lone ? Events{K(KeyEsc), K('O')} : Events{}));
    }
}

TEST(TerminalInputTest, EveryClickCountsOnceAndInOrderWhateverTheReads) {
    struct Case {
        const char* name;
        std::string bytes;
        Events events;
    };
    // An event carries all the buttons held after it, not just the one that changed. With two
    // buttons, right gives 2 and middle makes it 2 + 4 = 6; releasing the left one, which was not
    // down, leaves 6, then 4 and 0 follow. Code 32 marks motion, so 35 = 32 + 3 is motion with no
    // button. In X10 reports "C" is 67 - 32 = 35 and "#" is 35 - 32 = 3, a release.
    const Case cases[] = {
        {"SGR press and release", "\033[<0;35;9M\033[<0;35;9m", {M(35, 9, 1), M(35, 9, 0)}},
        {"SGR click, then a key",
         "\033[<0;31;9M\033[<0;31;9m1",
         {M(31, 9, 1), M(31, 9, 0), K('1')}},
        {"two clicks and keys",
         "2\033[<0;3;4M\033[<0;3;4m\033[<0;5;6M\033[<0;5;6m3",
         {K('2'), M(3, 4, 1), M(3, 4, 0), M(5, 6, 1), M(5, 6, 0), K('3')}},
        {"a drag, released elsewhere",
         "\033[<0;2;2M\033[<32;3;2M\033[<0;4;2m",
         {M(2, 2, 1), M(3, 2, 1), M(4, 2, 0)}},
        // The right button (2) and the middle one (1) have the driver's bits 2 and 4.
        {"two buttons",
         "\033[<2;1;1M\033[<1;1;1M\033[<0;1;1m\033[<2;1;1m\033[<1;1;1m",
         {M(1, 1, 2), M(1, 1, 6), M(1, 1, 6), M(1, 1, 4), M(1, 1, 0)}},
        {"motion without a button after a lost release",
         "\033[<0;7;7M\033[<35;8;7M",
         {M(7, 7, 1), M(8, 7, 0)}},
        {"the wheel presses nothing", "\033[<64;5;5M\033[<65;5;5M", {M(5, 5, 0), M(5, 5, 0)}},
        // X10: ESC [ M and button code, column and row, each plus 32.
        {"X10 press and release, then a key",
         "\033[M C)\033[M#C)1",
         {M(35, 9, 1), M(35, 9, 0), K('1')}},
        {"X10 columns past 95", "\033[M \xE0\x21\033[M#\xE0\x21", {M(192, 1, 1), M(192, 1, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectAtEverySplit(c.bytes, c.events);
    }
}

TEST(TerminalInputTest, ReportsWithHugeOrBrokenNumbers) {
    const std::string longNumber(200, '7');
    struct Case {
        const char* name;
        std::string bytes;
        Events events;
    };
    // Oversized coordinates are capped at kMaxCoordinate, and an oversized button code still gives
    // an event, with nothing pressed. The overlong report must be swallowed through its final M,
    // or its digits would appear as keys. A report cut short by ESC or a control byte is lost, but
    // the byte that cut it off still counts.
    const Case cases[] = {
        {"a column beyond any int",
         "\033[<0;268435457;1M\033[<0;268435457;1m",
         {M(TerminalInput::kMaxCoordinate, 1, 1), M(TerminalInput::kMaxCoordinate, 1, 0)}},
        {"numbers of many digits",
         "\033[<99999999999999999999;1;99999999999999999999M",
         {M(1, TerminalInput::kMaxCoordinate, 0)}},
        {"a report longer than any sequence, then a key",
         "\033[<0;" + longNumber + ";1M5",
         {K('5')}},
        {"too few numbers", "\033[<0;5M\033[<M", {}},
        {"broken off by a new sequence", "\033[<0;3\033[A", {K(KeyUp)}},
        {"broken off by a control byte", "\033[<0;3\r", {K(KeyEnter)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectAtEverySplit(c.bytes, c.events);
    }
}

TEST(TerminalInputTest, AnUnfinishedReportIsDroppedNotTyped) {
    TerminalInput input;
    Events events;
    input.Feed("\033[<0;35;", 0, events);
    input.Expire(TerminalInput::kSequenceTimeout_s / 2, events);
    // Half the timeout has passed, so this digit still belongs to the report. Unlike a lone ESC, a
    // report that times out leaves no keys behind, and the 1 fed afterwards is typed normally.
    input.Feed("9", TerminalInput::kSequenceTimeout_s / 2, events);
    EXPECT_TRUE(events.empty());
    input.Expire(2, events);
    input.Feed("1", 2, events);
    EXPECT_EQ(Describe(events), Describe({K('1')}));
}

}  // namespace
}  // namespace hj
