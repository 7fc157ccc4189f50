#pragma once
// The terminal's input byte stream turned into the machine's keys and mouse
// reports. It reads the bytes itself, mouse reports included, so that a click
// whose press and release come in one read stays two events in their order.
// No terminal library here, so it can be fed chunks in tests.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace hj {

struct TerminalEvent {
    enum class Kind { Key, Mouse };
    Kind kind = Kind::Key;
    int key = 0;  // Kind::Key: the machine's key code
    // Kind::Mouse: the terminal cell of the pointer (from 1, at most
    // kMaxCoordinate) and the buttons held after the report, in the mouse
    // driver's bits (1 left, 2 right, 4 middle).
    int col = 0, row = 0;
    int buttons = 0;
    bool operator==(const TerminalEvent&) const = default;
};

class TerminalInput {
  public:
    // Larger numbers in a report are taken as this; no terminal is that big.
    static constexpr int kMaxCoordinate = 9999;
    // A lone Esc is the Esc key once this long has passed without more bytes.
    static constexpr double kEscapeDelay_s = 0.025;
    // An unfinished escape sequence is given up after this long.
    static constexpr double kSequenceTimeout_s = 0.5;
    // Longest escape sequence kept whole; a longer one is skipped.
    static constexpr std::size_t kMaxSequence = 64;

    // A sequence the terminal's description gives for a key; it wins over the
    // usual meaning of the same sequence.
    void AddKeySequence(std::string sequence, int key);

    // Decodes `bytes` read at machine time `now_s`, appending what they complete.
    void Feed(std::string_view bytes, double now_s, std::vector<TerminalEvent>& out);
    // Settles what has waited too long for the rest of its sequence.
    void Expire(double now_s, std::vector<TerminalEvent>& out);
    // When Expire next has something to settle (infinity when nothing waits).
    double Deadline() const;

  private:
    enum class Parse { Done, NeedMore };
    Parse DecodeOne(std::vector<TerminalEvent>& out);
    Parse DecodeEscape(std::vector<TerminalEvent>& out);
    Parse DecodeCsi(std::vector<TerminalEvent>& out);
    Parse DecodeX10Mouse(std::vector<TerminalEvent>& out);
    Parse DecodeUtf8(std::vector<TerminalEvent>& out);
    void SgrMouse(const std::vector<int>& params, bool release, std::vector<TerminalEvent>& out);
    void Mouse(int code, int col, int row, bool release, std::vector<TerminalEvent>& out);
    void Key(int key, std::vector<TerminalEvent>& out);
    void Consume(std::size_t count);

    std::string pending_;       // bytes of an unfinished key or report
    double pendingSince_ = 0;   // when its first byte came
    bool skippingCsi_ = false;  // inside a sequence too long to keep
    bool loneEsc_ = false;      // the pending Esc came at the end of a read
    int buttons_ = 0;
    std::map<std::string, int, std::less<>> sequences_;
};

}  // namespace hj
