#include "ui/driver/terminal_restore.h"

#include <poll.h>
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
// The signals whose handlers leave a notice for the driver. They wait
// outside Wait, so that one cannot come between the driver's look at the
// notices and its wait, which would then sleep over it.
constexpr int kNoticeSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};
constexpr int kSignalCount = 64; // above every signal number used here

// Everything a handler needs, set up before the handlers are installed.
// While the handlers are installed only SetResetBytes changes it, with the
// signals blocked.
struct State {
    int ttyFd = -1;
    int outputFd = -1;
    termios saved{};
    char reset[512] = {};
    std::size_t resetLength = 0;
    volatile std::sig_atomic_t resized = 0;
    volatile std::sig_atomic_t continued = 0;
    // The mask while waiting: the one found, the notice signals let through.
    sigset_t waitMask{};
    // The notice signals that were let through when the handlers came.
    sigset_t unblockedBefore{};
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
    TheState.continued = 1;
    errno = savedErrno;
}

void OnContinue(int) {
    TheState.continued = 1;
}

void OnResize(int) {
    TheState.resized = 1;
}

sigset_t HandledSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int sig : files::kEndingSignals)
        sigaddset(&set, sig);
    for (const int sig : kCrashSignals)
        sigaddset(&set, sig);
    for (const int sig : kNoticeSignals)
        sigaddset(&set, sig);
    return set;
}

sigset_t NoticeSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int sig : kNoticeSignals)
        sigaddset(&set, sig);
    return set;
}

// Holds the notice signals outside Wait and keeps the masks Wait and the
// end need.
void HoldNoticeSignals() {
    const sigset_t notices = NoticeSignals();
    sigset_t found;
    sigprocmask(SIG_BLOCK, nullptr, &found);
    TheState.waitMask = found;
    sigemptyset(&TheState.unblockedBefore);
    for (const int sig : kNoticeSignals) {
        sigdelset(&TheState.waitMask, sig);
        if (sigismember(&found, sig) == 0) sigaddset(&TheState.unblockedBefore, sig);
    }
    sigprocmask(SIG_BLOCK, &notices, nullptr);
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
    // The notice signals are held before their handlers come, and stay held
    // when the block below ends.
    HoldNoticeSignals();
    const SignalBlock block;
    const sigset_t waitMask = TheState.waitMask, unblockedBefore = TheState.unblockedBefore;
    TheState = State{};
    TheState.ttyFd = ttyFd;
    TheState.outputFd = outputFd;
    TheState.saved = saved;
    TheState.waitMask = waitMask;
    TheState.unblockedBefore = unblockedBefore;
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
    {
        const SignalBlock block;
        for (int sig = 0; sig < kSignalCount; ++sig)
            if (TheState.installed[sig]) sigaction(sig, &TheState.previous[sig], nullptr);
    }
    // A notice signal still waiting meets the action that was there before.
    const sigset_t unblock = TheState.unblockedBefore;
    TheState = State{};
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
}

void TerminalRestore::SetResetBytes(std::string_view bytes) {
    const SignalBlock block;
    TheState.resetLength = std::min(bytes.size(), sizeof TheState.reset);
    std::memcpy(TheState.reset, bytes.data(), TheState.resetLength);
}

bool TerminalRestore::Wait(int fd, int timeoutMs) {
    pollfd input = {fd, POLLIN, 0};
    timespec timeout = {timeoutMs / 1000, static_cast<long>(timeoutMs % 1000) * 1000000L};
    // A notice signal held since the last look comes in here, at once.
    const int ready =
        ppoll(&input, fd >= 0 ? 1 : 0, timeoutMs >= 0 ? &timeout : nullptr, &TheState.waitMask);
    return ready > 0 && (input.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

TerminalRestore::Notices TerminalRestore::TakeNotices() {
    // Only the handlers of the notice signals set these, and those run only
    // inside Wait.
    Notices notices;
    notices.resized = TheState.resized != 0;
    notices.continued = TheState.continued != 0;
    TheState.resized = 0;
    TheState.continued = 0;
    return notices;
}

void TerminalRestore::RestoreModes() const {
    tcsetattr(TheState.ttyFd, TCSANOW, &TheState.saved);
}

} // namespace ui
