// The signals a write of a file must keep away for a while: the file-size
// signal, which would end the program where the write should fail with
// EFBIG, and the signals that end it, held while a file is in no state to
// be left.
#pragma once

#include <array>
#include <csignal>

namespace files {

// The signals that end the program when they come from outside: those of
// the terminal and of kill, a CPU time limit's, and the others whose
// default is to end it. A handler of them restores what must not stay.
inline constexpr std::array<int, 10> kEndingSignals = {
    SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGXCPU, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF};

// Writing past a file-size limit fails with EFBIG while it lives.
class IgnoreFileSizeSignal {
  public:
    IgnoreFileSizeSignal() { old_ = std::signal(SIGXFSZ, SIG_IGN); }
    IgnoreFileSizeSignal(const IgnoreFileSizeSignal&) = delete;
    IgnoreFileSizeSignal& operator=(const IgnoreFileSizeSignal&) = delete;
    ~IgnoreFileSizeSignal() {
        if (old_ != SIG_ERR) std::signal(SIGXFSZ, old_);
    }

  private:
    void (*old_)(int);
};

// Every signal that can come from outside waits while it lives, the ending
// signals and any other (a real-time one, SIGPIPE); one that came
// meanwhile acts as soon as it ends, as it would have at once. The faults
// of the program itself and the file-size signal stay as they are; SIGKILL
// and SIGSTOP cannot wait.
class EndingSignalsHeld {
  public:
    EndingSignalsHeld() {
        sigset_t set;
        sigfillset(&set);
        // A file-size signal held would still be there, and end the
        // program, once IgnoreFileSizeSignal has put its action back.
        for (const int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT, SIGXFSZ})
            sigdelset(&set, sig);
        ::sigprocmask(SIG_BLOCK, &set, &old_);
    }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;
    ~EndingSignalsHeld() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }

  private:
    sigset_t old_;
};

} // namespace files
