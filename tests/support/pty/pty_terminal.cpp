#include "tests/support/pty/pty_terminal.h"

#include "files/file_descriptor.h"

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>

#include "base/cp437.h"

namespace e2e {
namespace {

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool Replaced(std::string_view entry) {
    for (const std::string_view name : {"TERM=", "LANG=", "LC_", "LINES=", "COLUMNS="})
        if (entry.substr(0, name.size()) == name) return true;
    return false;
}

// The environment of the program: ours without what decides the terminal and
// the locale, and then those as the options say.
std::vector<std::string> ChildEnvironment(const Options& options) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (!Replaced(*entry)) env.emplace_back(*entry);
    env.push_back("TERM=" + options.term);
    env.push_back("LANG=" + options.lang);
    env.insert(env.end(), options.environment.begin(), options.environment.end());
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The modes a fresh pseudo-terminal has: the program's terminal starts so.
std::optional<termios> FreshTerminalModes() {
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return std::nullopt;
    termios modes{};
    const bool ok = tcgetattr(slave, &modes) == 0;
    close(slave);
    close(master);
    if (!ok) return std::nullopt;
    return modes;
}

// What a shell with job control does: the program gets a process group of
// its own and the terminal's foreground, and this process waits for it and
// ends the way it ended.
[[noreturn]] void RunInForeground(char** argv, char** env) {
    const pid_t program = fork();
    if (program < 0) _exit(125);
    if (program == 0) {
        setpgid(0, 0);
        signal(SIGTTOU, SIG_IGN); // taking the foreground from the background
        tcsetpgrp(STDIN_FILENO, getpid());
        signal(SIGTTOU, SIG_DFL);
        execve(argv[0], argv, env);
        _exit(127);
    }
    // The same steps here, whichever of the two runs first.
    setpgid(program, program);
    signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(STDIN_FILENO, program);
    int status = 0;
    while (waitpid(program, &status, 0) < 0)
        if (errno != EINTR) _exit(125);
    if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
    const int sig = WTERMSIG(status);
    signal(sig, SIG_DFL);
    kill(getpid(), sig);
    _exit(128 + sig);
}

ExitStatus FromWaitStatus(int status) {
    ExitStatus result;
    if (WIFEXITED(status)) {
        result.exited = true;
        result.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signaled = true;
        result.signal = WTERMSIG(status);
    }
    return result;
}

int OnBell(void* user) {
    ++*static_cast<int*>(user);
    return 1;
}

// libvterm's answers to the program's queries go back to the program.
void OnOutput(const char* bytes, std::size_t length, void* user) {
    files::WriteAll(*static_cast<int*>(user), std::string_view(bytes, length));
}

int ColourIndex(const VTermColor& colour, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
        return -1;
    if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
    return -2; // a direct colour, which the programs here never use
}

} // namespace

std::string Describe(const ExitStatus& status) {
    if (status.exited) return "exit " + std::to_string(status.code);
    if (status.signaled) return std::string("signal ") + strsignal(status.signal);
    return "still running";
}

std::string Describe(const TerminalModes& m) {
    std::string text;
    const auto flag = [&text](const char* name, bool on) {
        text += name;
        text += on ? "=on " : "=off ";
    };
    flag("alternate-screen", m.alternateScreen);
    flag("mouse-1000", m.mouseClicks);
    flag("mouse-1002", m.mouseDrag);
    flag("mouse-1003", m.mouseAnyMotion);
    flag("mouse-1006", m.mouseSgr);
    flag("alt-sends-escape", m.altSendsEscape);
    flag("cursor-visible", m.cursorVisible);
    flag("application-cursor", m.applicationCursor);
    flag("application-keypad", m.applicationKeypad);
    return text;
}

PtyTerminal::PtyTerminal(const Options& options) : columns_(options.columns), rows_(options.rows) {
    if (options.argv.empty()) {
        error_ = "no program given";
        return;
    }
    const std::optional<termios> fresh = FreshTerminalModes();
    if (!fresh) {
        error_ = std::string("no pseudo-terminal: ") + std::strerror(errno);
        return;
    }
    startModes_ = *fresh;

    vterm_ = vterm_new(rows_, columns_);
    vterm_set_utf8(vterm_, 1);
    vterm_output_set_callback(vterm_, OnOutput, &master_);
    screen_ = vterm_obtain_screen(vterm_);
    static const VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks c{};
        c.bell = OnBell;
        return c;
    }();
    vterm_screen_set_callbacks(screen_, &callbacks, &bells_);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);

    // Everything the child needs is made before the fork.
    std::vector<std::string> argv = options.argv;
    std::vector<std::string> env = ChildEnvironment(options);
    std::vector<char*> argvPointers = Pointers(argv);
    std::vector<char*> envPointers = Pointers(env);
    const std::string directory = options.workingDirectory;

    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows_);
    size.ws_col = static_cast<unsigned short>(columns_);
    termios modes = startModes_;
    const pid_t pid = forkpty(&master_, nullptr, &modes, &size);
    if (pid < 0) {
        error_ = std::string("forkpty failed: ") + std::strerror(errno);
        return;
    }
    if (pid == 0) {
        // The child: default signal actions, nothing blocked, no core files.
        for (int sig = 1; sig < NSIG; ++sig)
            signal(sig, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(126);
        if (options.jobControl) RunInForeground(argvPointers.data(), envPointers.data());
        execve(argvPointers[0], argvPointers.data(), envPointers.data());
        _exit(127);
    }
    pid_ = pid;
    jobControl_ = options.jobControl;
}

PtyTerminal::~PtyTerminal() {
    if (pid_ > 0 && !exit_) {
        const pid_t group = jobControl_ ? tcgetpgrp(master_) : -1;
        if (group > 0 && group != pid_) kill(-group, SIGKILL); // the program under the parent
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    if (master_ >= 0) close(master_);
    if (vterm_ != nullptr) vterm_free(vterm_);
}

void PtyTerminal::SendBytes(std::string_view bytes) {
    if (master_ >= 0) files::WriteAll(master_, bytes);
}

void PtyTerminal::Resize(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
    vterm_set_size(vterm_, rows, columns);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);
}

void PtyTerminal::Signal(int sig) {
    if (pid_ <= 0 || exit_) return;
    const pid_t group = jobControl_ ? tcgetpgrp(master_) : -1;
    if (group > 0)
        kill(-group, sig);
    else
        kill(pid_, sig);
}

void PtyTerminal::HangUp() {
    if (master_ < 0) return;
    close(master_);
    master_ = -1;
    outputEnded_ = true;
}

bool PtyTerminal::Stopped() {
    while (Pump(0)) {
    }
    const pid_t group = jobControl_ ? tcgetpgrp(master_) : pid_;
    if (group <= 0) return false;
    // The third field of /proc/PID/stat is the state; T when stopped.
    std::ifstream statFile("/proc/" + std::to_string(group) + "/stat");
    std::string line;
    std::getline(statFile, line);
    const std::size_t name = line.rfind(')');
    return name != std::string::npos && name + 2 < line.size() &&
           (line[name + 2] == 'T' || line[name + 2] == 't');
}

std::string PtyTerminal::CellText(int x, int y) const {
    VTermScreenCell cell{};
    if (x < 0 || y < 0 || x >= columns_ || y >= rows_ ||
        !vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell))
        return {};
    if (cell.chars[0] == 0) return " ";
    if (cell.chars[0] == static_cast<std::uint32_t>(-1)) // right half of a wide character
        return {};
    std::string text;
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
        base::cp437::AppendUtf8(text, cell.chars[i]);
    return text;
}

std::string PtyTerminal::RowText(int row) const {
    std::string text;
    for (int x = 0; x < columns_; ++x)
        text += CellText(x, row);
    return text;
}

std::string PtyTerminal::ScreenText() const {
    std::string text;
    for (int y = 0; y < rows_; ++y)
        text += RowText(y) + "\n";
    return text;
}

int PtyTerminal::Foreground(int x, int y) const {
    VTermScreenCell cell{};
    if (!vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell)) return -1;
    return ColourIndex(cell.fg, true);
}

int PtyTerminal::Background(int x, int y) const {
    VTermScreenCell cell{};
    if (!vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell)) return -1;
    return ColourIndex(cell.bg, false);
}

bool PtyTerminal::Bold(int x, int y) const {
    VTermScreenCell cell{};
    return vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell) && cell.attrs.bold;
}

bool PtyTerminal::Underline(int x, int y) const {
    VTermScreenCell cell{};
    return vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell) && cell.attrs.underline != 0;
}

bool PtyTerminal::Reverse(int x, int y) const {
    VTermScreenCell cell{};
    return vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell) && cell.attrs.reverse;
}

PtyTerminal::Position PtyTerminal::Cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
    return {pos.col, pos.row};
}

bool PtyTerminal::TermiosAsStarted() const {
    termios now{};
    if (tcgetattr(master_, &now) != 0) return false;
    return now.c_iflag == startModes_.c_iflag && now.c_oflag == startModes_.c_oflag &&
           now.c_cflag == startModes_.c_cflag && now.c_lflag == startModes_.c_lflag &&
           now.c_cc[VMIN] == startModes_.c_cc[VMIN] && now.c_cc[VTIME] == startModes_.c_cc[VTIME];
}

bool PtyTerminal::Pump(int waitMs) {
    if (outputEnded_ || master_ < 0) return false;
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, waitMs) <= 0) return false;
    char buffer[65536];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) {
        if (n < 0 && errno == EINTR) return false;
        outputEnded_ = true; // EIO: every holder of the other side has closed it
        return false;
    }
    const std::string_view bytes(buffer, static_cast<std::size_t>(n));
    outputBytes_ += bytes.size();
    TrackModes(bytes);
    vterm_input_write(vterm_, bytes.data(), bytes.size());
    return true;
}

bool PtyTerminal::WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    const std::int64_t end = NowMs() + timeoutMs;
    for (;;) {
        while (Pump(0)) {
        }
        if (condition()) return true;
        const std::int64_t left = end - NowMs();
        if (left <= 0) return false;
        if (!Pump(static_cast<int>(std::min<std::int64_t>(left, 50))) && outputEnded_)
            return condition();
    }
}

bool PtyTerminal::WaitForText(std::string_view text, int timeoutMs) {
    return WaitFor(
        [&] {
            for (int y = 0; y < rows_; ++y)
                if (RowText(y).find(text) != std::string::npos) return true;
            return false;
        },
        timeoutMs);
}

bool PtyTerminal::WaitForSilence(int quietMs, int timeoutMs) {
    const std::int64_t end = NowMs() + timeoutMs;
    while (NowMs() < end) {
        if (!Pump(quietMs)) return true;
    }
    return false;
}

std::optional<ExitStatus> PtyTerminal::WaitForExit(int timeoutMs) {
    if (exit_) return exit_;
    if (pid_ <= 0) return std::nullopt;
    const std::int64_t end = NowMs() + timeoutMs;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            exit_ = FromWaitStatus(status);
            while (Pump(0)) {
            }
            return exit_;
        }
        if (NowMs() >= end) return std::nullopt;
        if (!Pump(20) && outputEnded_)
            usleep(5000); // nothing more to read, the process is not gone yet
    }
}

void PtyTerminal::TrackModes(std::string_view bytes) {
    for (const char c : bytes) {
        switch (modeParse_) {
        case ModeParse::Text:
            if (c == '\x1b') modeParse_ = ModeParse::Escape;
            break;
        case ModeParse::Escape:
            modeParse_ = ModeParse::Text;
            if (c == '[') {
                modeParse_ = ModeParse::Csi;
                csi_.clear();
            } else if (c == '=') {
                modes_.applicationKeypad = true;
            } else if (c == '>') {
                modes_.applicationKeypad = false;
            } else if (c == 'c') {
                modes_ = TerminalModes{}; // full reset
            } else if (c == '\x1b') {
                modeParse_ = ModeParse::Escape;
            }
            break;
        case ModeParse::Csi: {
            const auto b = static_cast<unsigned char>(c);
            if (b >= 0x40 && b <= 0x7E) {
                modeParse_ = ModeParse::Text;
                if (!csi_.empty() && csi_[0] == '?' && (c == 'h' || c == 'l'))
                    ApplyPrivateModes(c == 'h');
            } else if (b < 0x20 || csi_.size() > 64) {
                modeParse_ = b == 0x1B ? ModeParse::Escape : ModeParse::Text; // CAN and the like
            } else {
                csi_ += c;
            }
            break;
        }
        }
    }
}

void PtyTerminal::ApplyPrivateModes(bool set) {
    std::size_t pos = 1;
    while (pos <= csi_.size()) {
        const std::size_t end = std::min(csi_.find(';', pos), csi_.size());
        const std::string number = csi_.substr(pos, end - pos);
        pos = end + 1;
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) continue;
        switch (std::stoi(number)) {
        case 1:
            modes_.applicationCursor = set;
            break;
        case 25:
            modes_.cursorVisible = set;
            break;
        case 47:
        case 1047:
        case 1049:
            modes_.alternateScreen = set;
            break;
        case 1000:
            modes_.mouseClicks = set;
            break;
        case 1002:
            modes_.mouseDrag = set;
            break;
        case 1003:
            modes_.mouseAnyMotion = set;
            break;
        case 1006:
            modes_.mouseSgr = set;
            break;
        case 1036:
            modes_.altSendsEscape = set;
            break;
        default:
            break;
        }
    }
}

namespace keys {

namespace {
// ";2" and so on for the modifiers, nothing without. Appended piece by
// piece: GCC 12 warns wrongly (-Wrestrict) about a literal + a temporary.
std::string ModifierParameter(int modifiers) {
    std::string parameter;
    if (modifiers != 0) {
        parameter += ';';
        parameter += std::to_string(modifiers + 1);
    }
    return parameter;
}
} // namespace

std::string Press(Key key, int modifiers, bool applicationCursor) {
    char final = 0;
    int tilde = 0;
    switch (key) {
    case Key::Up:
        final = 'A';
        break;
    case Key::Down:
        final = 'B';
        break;
    case Key::Right:
        final = 'C';
        break;
    case Key::Left:
        final = 'D';
        break;
    case Key::Home:
        final = 'H';
        break;
    case Key::End:
        final = 'F';
        break;
    case Key::Insert:
        tilde = 2;
        break;
    case Key::Delete:
        tilde = 3;
        break;
    case Key::PageUp:
        tilde = 5;
        break;
    case Key::PageDown:
        tilde = 6;
        break;
    }
    const std::string modifier = ModifierParameter(modifiers);
    if (tilde != 0) return "\x1b[" + std::to_string(tilde) + modifier + "~";
    if (modifiers != 0) return "\x1b[1" + modifier + final;
    return std::string(applicationCursor ? "\x1bO" : "\x1b[") + final;
}

std::string F(int n, int modifiers) {
    const std::string modifier = ModifierParameter(modifiers);
    if (n >= 1 && n <= 4) {
        const char final = static_cast<char>('P' + (n - 1));
        return modifiers != 0 ? "\x1b[1" + modifier + final : std::string("\x1bO") + final;
    }
    static constexpr int kCodes[] = {15, 17, 18, 19, 20, 21, 23, 24}; // F5 to F12
    if (n < 5 || n > 12) return {};
    return "\x1b[" + std::to_string(kCodes[n - 5]) + modifier + "~";
}

std::string Alt(char c) {
    return std::string("\x1b") + c;
}

std::string Ctrl(char letter) {
    return std::string(1, static_cast<char>(letter & 0x1F));
}

std::string Cp437Text(std::string_view cp437) {
    return base::cp437::ToUtf8(cp437);
}

} // namespace keys

namespace mouse {
namespace {

std::string Report(int code, int x, int y, char final) {
    return "\x1b[<" + std::to_string(code) + ";" + std::to_string(x + 1) + ";" +
           std::to_string(y + 1) + final;
}

} // namespace

std::string Press(int x, int y, int button) {
    return Report(button, x, y, 'M');
}
std::string Release(int x, int y, int button) {
    return Report(button, x, y, 'm');
}
std::string Drag(int x, int y, int button) {
    return Report(32 + button, x, y, 'M');
}
std::string WheelUp(int x, int y) {
    return Report(64, x, y, 'M');
}
std::string WheelDown(int x, int y) {
    return Report(65, x, y, 'M');
}

} // namespace mouse

} // namespace e2e
