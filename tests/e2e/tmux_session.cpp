/*
 * Drives a program in a private tmux server by running tmux commands through the shell and reading
 * back what they print. The session's methods all go through Tmux(), which picks the server by its
 * socket name; the constructor starts that server and the destructor kills it. The game helpers at
 * the end wait for a text on the screen before they send keys, and give up at the first text that
 * does not come.
 */
#include "tmux_session.h"

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <random>
#include <sstream>
#include <thread>

namespace hj {
namespace {

// Only standard output comes back: the exit status is dropped, and a failed popen gives "", the
// same as a command that printed nothing.
std::string Run(const std::string& command) {
    std::string output;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer;
        std::size_t got;
        while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
            output.append(buffer.data(), got);
        }
        ::pclose(pipe);
    }
    return output;
}

template <typename Done>
bool Poll(double timeout_s, Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_s);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // One last look after the deadline, so a condition met during the final sleep still counts and
    // a timeout of 0 still tests once.
    return done();
}

}  // namespace

bool TmuxInstalled() {
    return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so each one closes the string, adds an
    // escaped quote and reopens it: it's becomes 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

TmuxSession::TmuxSession(int cols, int rows, const std::string& folder,
                         const std::string& command) {
    std::random_device entropy;
    // Process id and random number keep test runs side by side on servers of their own.
    socket_ = "hopjig-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(entropy());
    Tmux(
        "-f /dev/null new-session -d -s e2e"
        " -x " +
        std::to_string(cols) + " -y " + std::to_string(rows) + " -c " + ShellQuote(folder) + " " +
        ShellQuote(command));
}

TmuxSession::~TmuxSession() {
    Tmux("kill-server");
}

std::string TmuxSession::Tmux(const std::string& arguments) const {
    return Run("TERM=xterm-256color tmux -L " + socket_ + " " + arguments + " 2>/dev/null");
}

std::string TmuxSession::Capture(bool escapes) const {
    // -N keeps the blanks at line ends, which may carry a background colour.
    return Tmux(std::string("capture-pane -p -t e2e") + (escapes ? " -e -N" : ""));
}

bool TmuxSession::WaitFor(const std::string& text, double timeout_s) const {
    // The text must fit on one screen row, as rows are captured with line breaks between them.
    // Text left from earlier matches at once.
    return Poll(timeout_s, [&] { return Capture().find(text) != std::string::npos; });
}

void TmuxSession::SendKeys(const std::string& keys, bool literal) const {
    // Key names go unquoted, so "Up Up" sends two keys; literal text is quoted and typed character
    // by character.
    Tmux(std::string("send-keys -t e2e ") + (literal ? "-l " + ShellQuote(keys) : keys));
}

std::string TmuxSession::Display(const std::string& format) const {
    std::string value = Tmux("display-message -p -t e2e " + ShellQuote(format));
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void SleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string ProgramCommand(const std::string& binary, const std::string& arguments) {
    // exec puts sleep in the shell's own process, so after the program ends the pane's shell has
    // no child and ProgramPid gives 0.
    return "env TERM=xterm-256color " + ShellQuote(binary) + " " + arguments +
           "; echo \"EXITED $?\"; exec sleep 600";
}

int ProgramPid(const TmuxSession& tmux) {
    const std::string shell = tmux.Display("#{pane_pid}");
    if (shell.empty()) return 0;
    FILE* pipe = ::popen(("pgrep -P " + shell).c_str(), "r");
    if (!pipe) return 0;
    int pid = 0;
    if (std::fscanf(pipe, "%d", &pid) != 1) pid = 0;
    ::pclose(pipe);
    return pid;
}

bool PassTitle(const TmuxSession& tmux) {
    if (!tmux.WaitFor("PRESS SPACE BAR TO BEGIN-")) return false;
    SleepMs(300);
    tmux.SendKeys("Space");
    return true;
}

bool Answer(const TmuxSession& tmux, const std::string& question, const std::string& keys) {
    // tmux leaves out the blanks at the end of a line.
    if (!tmux.WaitFor(question.substr(0, question.find_last_not_of(' ') + 1))) return false;
    SleepMs(200);
    tmux.SendKeys(keys, true);
    return true;
}

bool BeginWithTwoKeyboardPlayers(const TmuxSession& tmux) {
    if (!PassTitle(tmux) || !tmux.WaitFor("NO. OF BOARD ROWS (4,5,6)?")) return false;
    // F4 leaves the first question open, so AnswerPlainFourByFour can still find and answer it.
    tmux.SendKeys("F4");
    return tmux.WaitFor("F4:BLACK=KBD");
}

bool AnswerPlainFourByFour(const TmuxSession& tmux) {
    const bool answered =
        Answer(tmux, "NO. OF BOARD ROWS (4,5,6)? ", "4") &&
        Answer(tmux, "NO. OF BOARD COLS (4,5,6,7,8)? ", "4") &&
        Answer(tmux, "HOP JIG TWO (Y/N)? ", "n") && Answer(tmux, "ROOK OPTION (Y/N)? ", "n") &&
        Answer(tmux, "QUEEN OPTION (Y/N)? ", "n") &&
        Answer(tmux, "ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ", "n") &&
        Answer(tmux, "DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ", "2") && tmux.WaitFor("YOUR MOVE?");
    if (!answered) return false;
    SleepMs(300);
    return true;
}

bool ReachFirstMove(const TmuxSession& tmux) {
    return BeginWithTwoKeyboardPlayers(tmux) && AnswerPlainFourByFour(tmux);
}

bool QuitWithF1(const TmuxSession& tmux) {
    tmux.SendKeys("F1");
    if (!tmux.WaitFor("QUIT?")) return false;
    SleepMs(300);
    tmux.SendKeys("y", true);
    // The text is printed by the command from ProgramCommand, so the session must have been
    // started with it; any other status runs into the timeout.
    return tmux.WaitFor("EXITED 0");
}

}  // namespace hj
