#include "ui/driver/terminal_restore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "files/file_descriptor.h"
#include "files/signal_guards.h"

namespace ui {
namespace {

// The signals of a crash.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kOtherSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};
constexpr int kSignalCount = 64; // above every signal number used here

constexpr char kResized = 'W';
constexpr char kContinued = 'C';

// Everything a handler needs, set up before the handlers are installed.
// While the handlers are installed only SetResetBytes changes it, with the
// signals blocked.
struct State {
    int ttyFd = -1;
    int outputFd = -1;
    termios saved{};
    char reset[512] = {};
    std::size_t resetLength = 0;
    int wakeRead = -1;
    int wakeWrite = -1;
    // Set by a handler before its byte goes into the pipe: the pipe is read
    // only when there is something in it.
    volatile std::sig_atomic_t notified = 0;
    struct sigaction previous[kSignalCount] = {};
    bool installed[kSignalCount] = {};
    bool active = false;
};
State TheState;

void RestoreTerminal() {
    // A write that fails leaves nothing to be done about it here.
    files::WriteAll(TheState.outputFd, std::string_view(TheState.reset, TheState.resetLength));
    tcsetattr(TheState.ttyFd, TCSANOW, &TheState.saved);
}

void Notify(char what) {
    TheState.notified = 1;
    // The pipe does not block; when it is full the notice is there already.
    [[maybe_unused]] const ssize_t ignored = write(TheState.wakeWrite, &what, 1);
}

void SetAction(int sig, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
}

void Unblock(int sig) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

// Ends the process by the same signal, as if it had not been caught.
void OnEndSignal(int sig) {
    RestoreTerminal();
    SetAction(sig, SIG_DFL);
    Unblock(sig);
    raise(sig);
}

void OnCrash(int sig, siginfo_t* info, void*) {
    RestoreTerminal();
    // Hand over to the action that was there before: the default, or a
    // sanitizer that reports the crash.
    sigaction(sig, &TheState.previous[sig], nullptr);
    if (info == nullptr || info->si_code <= 0) { // sent by kill() or raise()
        Unblock(sig);
        raise(sig);
    }
    // A fault: returning runs the faulting instruction again.
}

void OnStop(int);

void InstallStopHandler() {
    struct sigaction action = {};
    action.sa_handler = OnStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTSTP, &action, nullptr);
}

// Stops with the terminal restored; the driver re-enters its modes when the
// continue is noticed.
void OnStop(int) {
    const int savedErrno = errno;
    RestoreTerminal();
    SetAction(SIGTSTP, SIG_DFL);
    Unblock(SIGTSTP);
    raise(SIGTSTP);
    // Continued; or never stopped, since the kernel drops the stop of a
    // process group that no shell watches. Either way the terminal must be
    // taken again.
    InstallStopHandler();
    Notify(kContinued);
    errno = savedErrno;
}

void OnContinue(int) {
    const int savedErrno = errno;
    Notify(kContinued);
    errno = savedErrno;
}

void OnResize(int) {
    const int savedErrno = errno;
    Notify(kResized);
    errno = savedErrno;
}

sigset_t HandledSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int sig : files::kEndingSignals)
        sigaddset(&set, sig);
    for (const int sig : kCrashSignals)
        sigaddset(&set, sig);
    for (const int sig : kOtherSignals)
        sigaddset(&set, sig);
    return set;
}

// Blocks the handled signals for its lifetime.
class SignalBlock {
  public:
    SignalBlock() {
        const sigset_t set = HandledSignals();
        sigprocmask(SIG_BLOCK, &set, &old_);
    }
    ~SignalBlock() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
    SignalBlock(const SignalBlock&) = delete;
    SignalBlock& operator=(const SignalBlock&) = delete;

  private:
    sigset_t old_;
};

void InstallHandler(int sig, void (*handler)(int), void (*infoHandler)(int, siginfo_t*, void*)) {
    struct sigaction previous = {};
    sigaction(sig, nullptr, &previous);
    if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN)
        return; // e.g. SIGHUP under nohup
    struct sigaction action = {};
    // While one handler runs, the others wait.
    action.sa_mask = HandledSignals();
    action.sa_flags = SA_RESTART;
    if (infoHandler != nullptr) {
        action.sa_sigaction = infoHandler;
        action.sa_flags |= SA_SIGINFO;
    } else {
        action.sa_handler = handler;
    }
    if (sig == SIGTSTP || sig == SIGCONT)
        sigdelset(&action.sa_mask, SIGCONT); // the continue arrives while stopped inside
    TheState.previous[sig] = previous;
    TheState.installed[sig] = true;
    sigaction(sig, &action, nullptr);
}

void CloseWakePipe() {
    if (TheState.wakeRead >= 0) close(TheState.wakeRead);
    if (TheState.wakeWrite >= 0) close(TheState.wakeWrite);
    TheState.wakeRead = TheState.wakeWrite = -1;
}

} // namespace

std::unique_ptr<TerminalRestore> TerminalRestore::Install(int ttyFd, int outputFd,
                                                          std::string& error) {
    if (TheState.active) {
        error = "the terminal is already in use by this program";
        return nullptr;
    }
    termios saved{};
    if (tcgetattr(ttyFd, &saved) != 0) {
        error = std::string("cannot read the terminal's modes: ") + std::strerror(errno);
        return nullptr;
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = std::string("cannot create a pipe: ") + std::strerror(errno);
        return nullptr;
    }
    const SignalBlock block;
    TheState = State{};
    TheState.ttyFd = ttyFd;
    TheState.outputFd = outputFd;
    TheState.saved = saved;
    TheState.wakeRead = fds[0];
    TheState.wakeWrite = fds[1];
    TheState.active = true;
    for (const int sig : files::kEndingSignals)
        InstallHandler(sig, OnEndSignal, nullptr);
    for (const int sig : kCrashSignals)
        InstallHandler(sig, nullptr, OnCrash);
    InstallHandler(SIGTSTP, OnStop, nullptr);
    InstallHandler(SIGCONT, OnContinue, nullptr);
    InstallHandler(SIGWINCH, OnResize, nullptr);
    return std::unique_ptr<TerminalRestore>(new TerminalRestore());
}

TerminalRestore::~TerminalRestore() {
    const SignalBlock block;
    for (int sig = 0; sig < kSignalCount; ++sig)
        if (TheState.installed[sig]) sigaction(sig, &TheState.previous[sig], nullptr);
    CloseWakePipe();
    TheState = State{};
}

void TerminalRestore::SetResetBytes(std::string_view bytes) {
    const SignalBlock block;
    TheState.resetLength = std::min(bytes.size(), sizeof TheState.reset);
    std::memcpy(TheState.reset, bytes.data(), TheState.resetLength);
}

int TerminalRestore::WakeFd() const {
    return TheState.wakeRead;
}

TerminalRestore::Notices TerminalRestore::TakeNotices() {
    Notices notices;
    if (TheState.notified == 0) return notices;
    TheState.notified = 0;
    char buffer[64];
    for (;;) {
        const ssize_t n = read(TheState.wakeRead, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            notices.resized = notices.resized || buffer[i] == kResized;
            notices.continued = notices.continued || buffer[i] == kContinued;
        }
    }
    return notices;
}

void TerminalRestore::RestoreModes() const {
    tcsetattr(TheState.ttyFd, TCSANOW, &TheState.saved);
}

} // namespace ui
