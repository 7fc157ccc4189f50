#include "platform/terminal/terminal_input.h"

#include <algorithm>
#include <limits>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/terminal/terminal_keys.h"

namespace hj {
namespace {

constexpr char kEsc = '\033';
constexpr char kXon = '\021';   // Ctrl+Q
constexpr char kXoff = '\023';  // Ctrl+S

// Report button codes: the low two bits name the button (3: none), 32 marks
// motion, 64 the wheel and 128 the extra buttons.
constexpr int kMotion = 32;
constexpr int kWheelOrExtra = 64 | 128;

bool IsParameterByte(unsigned char c) {
    return c >= 0x30 && c <= 0x3F;
}
bool IsIntermediateByte(unsigned char c) {
    return c >= 0x20 && c <= 0x2F;
}
bool IsFinalByte(unsigned char c) {
    return c >= 0x40 && c <= 0x7E;
}

// The key of an ESC O sequence's last byte.
int Ss3Key(char final) {
    switch (final) {
        case 'A':
            return KeyUp;
        case 'B':
            return KeyDown;
        case 'C':
            return KeyRight;
        case 'D':
            return KeyLeft;
        case 'H':
            return KeyHome;
        case 'F':
            return KeyEnd;
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            return KeyF(final - 'P' + 1);
        case 'M':
            return KeyEnter;  // keypad Enter
        default:
            break;
    }
    // The keypad in application mode: ESC O p..y are its digits.
    if (final >= 'p' && final <= 'y') return '0' + (final - 'p');
    return kNoKey;
}

// The key of an ESC [ n ~ sequence.
int TildeKey(int n) {
    switch (n) {
        case 1:
        case 7:
            return KeyHome;
        case 2:
            return KeyIns;
        case 3:
            return KeyDel;
        case 4:
        case 8:
            return KeyEnd;
        case 5:
            return KeyPgUp;
        case 6:
            return KeyPgDn;
        case 23:
            return KeyF11;
        case 24:
            return KeyF12;
        default:
            break;
    }
    if (n >= 11 && n <= 15) return KeyF(n - 10);
    if (n >= 17 && n <= 21) return KeyF(n - 11);
    return kNoKey;
}

// The key of a CSI sequence without a private marker, from its last byte and
// its first parameter; modifiers are left out.
int CsiKey(char final, int first) {
    switch (final) {
        case '~':
            return TildeKey(first);
        case 'Z':
            return KeyShiftTab;
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
        case 'A':
        case 'B':
        case 'C':
        case 'D':
        case 'H':
        case 'F':
            return Ss3Key(final);
        default:
            return kNoKey;
    }
}

// The mouse driver's bit of a report's button: left 1, right 2, middle 4.
int ButtonBit(int code) {
    switch (code & 3) {
        case 0:
            return 1;
        case 1:
            return 4;
        case 2:
            return 2;
        default:
            return 0;
    }
}

}  // namespace

void TerminalInput::AddKeySequence(std::string sequence, int key) {
    if (sequence.size() >= 2 && sequence[0] == kEsc) sequences_[std::move(sequence)] = key;
}

void TerminalInput::Feed(std::string_view bytes, double now_s, std::vector<TerminalEvent>& out) {
    Expire(now_s, out);
    if (bytes.empty()) return;
    if (pending_.empty()) pendingSince_ = now_s;
    pending_.append(bytes);
    bool progress = false;
    while (!pending_.empty()) {
        const std::size_t before = pending_.size();
        if (DecodeOne(out) == Parse::NeedMore) break;
        progress = progress || pending_.size() < before;
    }
    // What is left waits from now for the rest of its sequence.
    if (progress && !pending_.empty()) pendingSince_ = now_s;
    // An Esc that ends a read was typed on its own; what comes later is a
    // key of its own, unless it starts a sequence.
    if (pending_ == "\033") loneEsc_ = true;
}

void TerminalInput::Expire(double now_s, std::vector<TerminalEvent>& out) {
    if (pending_.empty() || now_s < Deadline()) return;
    if (pending_[0] == kEsc && pending_.size() <= 2 && loneEsc_) {
        // Esc typed alone, or followed later by a key: the keys themselves.
        Key(KeyEsc, out);
        if (pending_.size() == 2)
            Key(KeyFromCharacter(static_cast<unsigned char>(pending_[1])), out);
    }
    // A longer sequence or character that never ended is dropped, so that its
    // bytes do not come out as keys; so is Alt with "[" or "O".
    pending_.clear();
    loneEsc_ = false;
}

double TerminalInput::Deadline() const {
    if (pending_.empty()) return std::numeric_limits<double>::infinity();
    return pendingSince_ + (pending_ == "\033" ? kEscapeDelay_s : kSequenceTimeout_s);
}

void TerminalInput::Consume(std::size_t count) {
    pending_.erase(0, count);
    if (count > 0) loneEsc_ = false;
}

void TerminalInput::Key(int key, std::vector<TerminalEvent>& out) {
    if (key != kNoKey) out.push_back({TerminalEvent::Kind::Key, key});
}

TerminalInput::Parse TerminalInput::DecodeOne(std::vector<TerminalEvent>& out) {
    const auto first = static_cast<unsigned char>(pending_[0]);
    if (skippingCsi_) {
        // The rest of a sequence too long to keep: up to and with its last byte.
        if (IsParameterByte(first) || IsIntermediateByte(first)) {
            Consume(1);
            return Parse::Done;
        }
        skippingCsi_ = false;
        if (IsFinalByte(first)) Consume(1);
        return Parse::Done;
    }
    if (first == kEsc) return DecodeEscape(out);
    if (first == kXon || first == kXoff) {
        // Flow control is off, so these come as bytes; they are no keys.
        Consume(1);
        return Parse::Done;
    }
    if (first < 0x80) {
        Key(KeyFromCharacter(first), out);
        Consume(1);
        return Parse::Done;
    }
    return DecodeUtf8(out);
}

TerminalInput::Parse TerminalInput::DecodeEscape(std::vector<TerminalEvent>& out) {
    if (pending_.size() < 2) return Parse::NeedMore;
    const char second = pending_[1];
    if (second == '[') return DecodeCsi(out);
    if (second == 'O') {
        if (pending_.size() < 3) return Parse::NeedMore;
        const auto known = sequences_.find(std::string_view(pending_).substr(0, 3));
        Key(known != sequences_.end() ? known->second : Ss3Key(pending_[2]), out);
        Consume(3);
        return Parse::Done;
    }
    if (loneEsc_) {
        // Esc typed quickly before another key: Esc now, the key on its own next.
        Key(KeyEsc, out);
        Consume(1);
        return Parse::Done;
    }
    // Esc and another byte in one read: the terminal's way of sending Alt and
    // a key. No question takes one, so it is dropped whole, not taken as Esc.
    if (second == kEsc) {
        // Alt with Esc or with a key that is itself a sequence: the modifier
        // is left out, as it is from the sequences that carry one.
        Consume(1);
        return Parse::Done;
    }
    const std::string_view key = std::string_view(pending_).substr(1);
    if (static_cast<unsigned char>(second) >= 0x80) {
        const Utf8Char typed = hj::DecodeUtf8(key);
        if (typed.status == Utf8Char::Status::CutShort) return Parse::NeedMore;
        Consume(1 + typed.length);
        return Parse::Done;
    }
    Consume(2);
    return Parse::Done;
}

TerminalInput::Parse TerminalInput::DecodeCsi(std::vector<TerminalEvent>& out) {
    if (pending_.size() < 3) return Parse::NeedMore;
    if (pending_[2] == 'M') return DecodeX10Mouse(out);
    if (pending_[2] == '[') {
        // The Linux console's F1..F5: ESC [ [ A..E.
        if (pending_.size() < 4) return Parse::NeedMore;
        const char which = pending_[3];
        if (which >= 'A' && which <= 'E') Key(KeyF(which - 'A' + 1), out);
        Consume(4);
        return Parse::Done;
    }
    std::size_t end = 2;
    while (end < pending_.size() && IsParameterByte(static_cast<unsigned char>(pending_[end]))) {
        ++end;
    }
    std::size_t intermediates = end;
    while (end < pending_.size() && IsIntermediateByte(static_cast<unsigned char>(pending_[end]))) {
        ++end;
    }
    if (end > kMaxSequence) {
        // Nothing real is this long: drop it and what remains of it.
        Consume(end);
        skippingCsi_ = true;
        return Parse::Done;
    }
    if (end == pending_.size()) return Parse::NeedMore;
    const char final = pending_[end];
    if (!IsFinalByte(static_cast<unsigned char>(final))) {
        // Broken off by a byte that cannot belong to it: drop what came before.
        Consume(end);
        return Parse::Done;
    }
    const std::string_view sequence = std::string_view(pending_).substr(0, end + 1);
    const std::string_view parameters = sequence.substr(2, intermediates - 2);
    const bool hasIntermediates = intermediates != end;
    const char marker = !parameters.empty() && parameters[0] >= '<' ? parameters[0] : 0;

    // Numbers with a ceiling, so that no report can overflow them.
    std::vector<int> numbers(1, 0);
    for (const char c : parameters.substr(marker ? 1 : 0)) {
        if (c == ';' || c == ':') {
            numbers.push_back(0);
        } else if (c >= '0' && c <= '9') {
            numbers.back() = std::min(numbers.back() * 10 + (c - '0'), kMaxCoordinate);
        }
    }
    const auto known = sequences_.find(sequence);
    if (known != sequences_.end()) {
        Key(known->second, out);
    } else if (marker == '<' && !hasIntermediates && (final == 'M' || final == 'm')) {
        SgrMouse(numbers, final == 'm', out);
    } else if (marker == 0 && !hasIntermediates) {
        Key(CsiKey(final, numbers[0]), out);
    }
    Consume(end + 1);
    return Parse::Done;
}

TerminalInput::Parse TerminalInput::DecodeX10Mouse(std::vector<TerminalEvent>& out) {
    // ESC [ M and three bytes: the button code, the column and the row, each
    // plus 32.
    if (pending_.size() < 6) return Parse::NeedMore;
    const auto value = [this](std::size_t i) {
        return static_cast<int>(static_cast<unsigned char>(pending_[i])) - 32;
    };
    const int code = value(3), col = value(4), row = value(5);
    Consume(6);
    if (code < 0) return Parse::Done;
    // The button code cannot tell which button went up: a release is of all.
    const bool release = (code & 3) == 3 && (code & (kMotion | kWheelOrExtra)) == 0;
    Mouse(release ? 3 : code, col, row, release, out);
    return Parse::Done;
}

void TerminalInput::SgrMouse(const std::vector<int>& numbers, bool release,
                             std::vector<TerminalEvent>& out) {
    if (numbers.size() < 3) return;
    Mouse(numbers[0], numbers[1], numbers[2], release, out);
}

void TerminalInput::Mouse(int code, int col, int row, bool release,
                          std::vector<TerminalEvent>& out) {
    const int bit = ButtonBit(code);
    if (code & kWheelOrExtra) {
        // The wheel and the extra buttons only move the pointer.
    } else if (release) {
        buttons_ = bit != 0 ? buttons_ & ~bit : 0;
    } else if (code & kMotion) {
        // Motion without a button tells that none is held, even if a release
        // was never reported.
        if (bit == 0) buttons_ = 0;
    } else {
        buttons_ |= bit;
    }
    TerminalEvent event;
    event.kind = TerminalEvent::Kind::Mouse;
    event.col = std::clamp(col, 0, kMaxCoordinate);
    event.row = std::clamp(row, 0, kMaxCoordinate);
    event.buttons = buttons_;
    out.push_back(event);
}

TerminalInput::Parse TerminalInput::DecodeUtf8(std::vector<TerminalEvent>& out) {
    const Utf8Char typed = hj::DecodeUtf8(pending_);
    switch (typed.status) {
        case Utf8Char::Status::CutShort:
            return Parse::NeedMore;
        case Utf8Char::Status::Complete:
            Key(KeyFromCharacter(static_cast<unsigned int>(typed.code)), out);
            break;
        case Utf8Char::Status::Malformed:
            break;  // dropped; a byte that cut it short is decoded on its own
    }
    Consume(typed.length);
    return Parse::Done;
}

}  // namespace hj
