// End-to-end harness: a program runs under a pseudo-terminal of its own and
// its output is shown by libvterm, so a test sees what a person at an
// xterm would see and sends what their keyboard and mouse would send.
//
//   e2e::PtyTerminal term({.argv = {KALMORA_BINARY}, .workingDirectory = dir});
//   ASSERT_TRUE(term.Started()) << term.Error();
//   ASSERT_TRUE(term.WaitForText("Datenbank")) << term.ScreenText();
//   term.WaitForSilence();
//   term.SendBytes(e2e::keys::Alt('e'));
//   term.SendBytes(e2e::mouse::Press(3, 0) + e2e::mouse::Release(3, 0));
//   term.Resize(100, 30);
//   std::optional<e2e::ExitStatus> status = term.WaitForExit();
//
// Never sleep for correctness: wait for the text that must come, then for
// a short silence (one read may hold half a redrawn row). Every wait has a
// generous limit, since the suite also runs under sanitizers on few cores.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace e2e {

// The default limit of every wait.
inline constexpr int kTimeoutMs = 10'000;

struct Options {
    std::vector<std::string> argv = {}; // argv[0] is the program's path
    int columns = 80;
    int rows = 25;
    std::string workingDirectory = {}; // empty: the test's own
    std::string term = "xterm-256color";
    std::string lang = "C.UTF-8";              // LC_ALL and the other LC_ variables are unset
    std::vector<std::string> environment = {}; // more "NAME=value" entries
    // Runs the program as a shell with job control would: in a process group
    // of its own in the terminal's foreground, under a parent in the same
    // session. Only so can SIGTSTP stop it (the kernel drops the stop of an
    // orphaned process group). Signal() then goes to that group.
    bool jobControl = false;
};

// How a process ended.
struct ExitStatus {
    bool exited = false; // by exit(): code holds its status
    int code = 0;
    bool signaled = false; // by a signal: signal holds its number
    int signal = 0;
};
std::string Describe(const ExitStatus& status);

// Terminal modes as the program's raw output set them. libvterm applies
// only the first parameter of ESC [ ? 1000 ; 1006 h, so they are tracked
// here from the bytes.
struct TerminalModes {
    bool alternateScreen = false;   // 47, 1047, 1049
    bool mouseClicks = false;       // 1000
    bool mouseDrag = false;         // 1002
    bool mouseAnyMotion = false;    // 1003
    bool mouseSgr = false;          // 1006
    bool altSendsEscape = false;    // 1036: xterm's metaSendsEscape
    bool cursorVisible = true;      // 25
    bool applicationCursor = false; // 1: cursor keys send ESC O A
    bool applicationKeypad = false; // ESC = and ESC >

    // The modes a terminal starts in, and must be left in.
    bool IsPlain() const {
        return !alternateScreen && !mouseClicks && !mouseDrag && !mouseAnyMotion && !mouseSgr &&
               !altSendsEscape && cursorVisible && !applicationCursor && !applicationKeypad;
    }
};
std::string Describe(const TerminalModes& modes);

class PtyTerminal {
  public:
    // Starts the program; see Started and Error.
    explicit PtyTerminal(const Options& options);
    // Kills the program if it still runs.
    ~PtyTerminal();
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    bool Started() const { return pid_ > 0; }
    const std::string& Error() const { return error_; }
    pid_t Pid() const { return pid_; }

    // Input, as bytes (see keys and mouse below).
    void SendBytes(std::string_view bytes);
    // Changes the terminal's size; the program gets SIGWINCH.
    void Resize(int columns, int rows);
    // Sends a signal to the program.
    void Signal(int sig);
    // Closes the terminal, as closing its window does: the kernel hangs it
    // up, the program gets SIGHUP and its reads and writes fail from then
    // on. Nothing more is shown or sent.
    void HangUp();
    // Whether the program is stopped (needs jobControl).
    bool Stopped();

    // The screen as libvterm shows it. Positions count from 0.
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    std::string RowText(int row) const; // UTF-8, every cell, blanks as spaces
    std::string CellText(int x, int y) const;
    std::string ScreenText() const; // all rows, for failure messages
    // Colours as palette indices (0-255); -1 the terminal's default.
    int Foreground(int x, int y) const;
    int Background(int x, int y) const;
    bool Bold(int x, int y) const;
    bool Underline(int x, int y) const;
    bool Reverse(int x, int y) const;
    struct Position {
        int x = 0;
        int y = 0;
        friend bool operator==(Position, Position) = default;
    };
    Position Cursor() const;
    int BellCount() const { return bells_; }
    // All bytes the program has written so far.
    std::size_t OutputBytes() const { return outputBytes_; }
    const TerminalModes& Modes() const { return modes_; }
    // Whether the pseudo-terminal's termios (line discipline, echo, signals,
    // input and output processing) are as they were when the program started.
    bool TermiosAsStarted() const;

    // Waiting. Each reads the program's output while it waits and returns
    // false when the limit passes first.
    bool WaitFor(const std::function<bool()>& condition, int timeoutMs = kTimeoutMs);
    bool WaitForText(std::string_view text, int timeoutMs = kTimeoutMs);
    // Until no output has come for quietMs.
    bool WaitForSilence(int quietMs = 100, int timeoutMs = kTimeoutMs);
    // Until the program ends; its last output is read first.
    std::optional<ExitStatus> WaitForExit(int timeoutMs = kTimeoutMs);

  private:
    bool Pump(int waitMs);
    void TrackModes(std::string_view bytes);
    void ApplyPrivateModes(bool set);

    std::string error_;
    pid_t pid_ = -1;
    int master_ = -1;
    bool outputEnded_ = false;
    std::optional<ExitStatus> exit_;
    termios startModes_{};

    int columns_ = 0;
    int rows_ = 0;
    VTerm* vterm_ = nullptr;
    VTermScreen* screen_ = nullptr;
    int bells_ = 0;
    std::size_t outputBytes_ = 0;
    bool jobControl_ = false;

    TerminalModes modes_;
    enum class ModeParse { Text, Escape, Csi };
    ModeParse modeParse_ = ModeParse::Text;
    std::string csi_; // the sequence being read
};

// Keys as xterm sends them.
namespace keys {
enum class Key { Up, Down, Right, Left, Home, End, PageUp, PageDown, Insert, Delete };
// Modifier bits, as in xterm's ESC [ 1 ; 1+bits X.
inline constexpr int kShift = 1;
inline constexpr int kAlt = 2;
inline constexpr int kCtrl = 4;
// ESC [ A, or ESC O A in application cursor mode; ESC [ 1 ; 5 D with Ctrl.
std::string Press(Key key, int modifiers = 0, bool applicationCursor = false);
std::string F(int n, int modifiers = 0); // function key 1-12
std::string Alt(char c);                 // ESC and the character
std::string Ctrl(char letter);           // the control byte
// Code page 437 text typed, as UTF-8 ("\x84" is "ä"; control bytes become
// their glyphs, so type keys such as Enter with the constants below).
std::string Cp437Text(std::string_view cp437);
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kTab = "\t";
inline constexpr std::string_view kShiftTab = "\x1b[Z";
inline constexpr std::string_view kEsc = "\x1b";
inline constexpr std::string_view kBackspace = "\x7f";
} // namespace keys

// SGR mouse reports at 0-based cells.
namespace mouse {
inline constexpr int kLeft = 0;
inline constexpr int kMiddle = 1;
inline constexpr int kRight = 2;
std::string Press(int x, int y, int button = kLeft);
std::string Release(int x, int y, int button = kLeft);
std::string Drag(int x, int y, int button = kLeft); // motion with the button held
std::string WheelUp(int x, int y);
std::string WheelDown(int x, int y);
} // namespace mouse

} // namespace e2e
