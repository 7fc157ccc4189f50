#pragma once
// A private tmux server with one session running a command, for reading the
// screen back as a player would see it.
#include <string>
#include <vector>

namespace hj {

bool TmuxInstalled();

class TmuxSession {
  public:
    // Runs `command` (a shell command) in a `cols` x `rows` window, from `folder`.
    TmuxSession(int cols, int rows, const std::string& folder, const std::string& command);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // The screen's lines; with `escapes`, colours as SGR sequences.
    std::string Capture(bool escapes = false) const;
    // Polls until `text` is on the screen; false after `timeout_s`.
    bool WaitFor(const std::string& text, double timeout_s = 10) const;
    // tmux key names ("Space", "F1", "C-d") or, with `literal`, text as typed.
    void SendKeys(const std::string& keys, bool literal = false) const;
    // A tmux format such as "#{alternate_on}" evaluated for the pane.
    std::string Display(const std::string& format) const;
    // Any other tmux command, for this session's server.
    std::string Tmux(const std::string& arguments) const;

  private:
    std::string socket_;
};

// The lines of a captured screen.
std::vector<std::string> Lines(const std::string& text);
// Gives the program in tmux time to act.
void SleepMs(int ms);

// Runs `binary` with `arguments` under TERM=xterm-256color, then prints
// "EXITED <status>" and keeps the pane open so the last screen can be read.
std::string ProgramCommand(const std::string& binary, const std::string& arguments = "");

// The program started from the pane's shell; 0 when there is none.
int ProgramPid(const TmuxSession& tmux);

// Quotes `text` for the shell.
std::string ShellQuote(const std::string& text);

// The game driven through its questions as a player does; each is false when
// the screen it waits for does not come.

// Waits for the title's prompt and presses Space once the title takes keys.
bool PassTitle(const TmuxSession& tmux);
// Answers a question once it is on the screen.
bool Answer(const TmuxSession& tmux, const std::string& question, const std::string& keys);
// From the title to the first question, BLACK played from the keyboard too (F4).
bool BeginWithTwoKeyboardPlayers(const TmuxSession& tmux);
// Answers the questions of a 4 x 4 game without options at level 2, up to the
// first move's prompt, once it takes keys.
bool AnswerPlainFourByFour(const TmuxSession& tmux);
// Both: from the title to the first move of that game of two keyboard players.
bool ReachFirstMove(const TmuxSession& tmux);
// QUIT with F1, answered yes: the program ends with status 0.
bool QuitWithF1(const TmuxSession& tmux);

}  // namespace hj
