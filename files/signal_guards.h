// The signals a write of a file must keep away for a while: the file-size
// signal, which would end the program where the write should fail with
// EFBIG, and the signals that end it (SIGTERM, SIGHUP, SIGINT), held while
// a file is in no state to be left.
#pragma once

#include <array>
#include <csignal>

namespace files {

inline constexpr std::array<int, 3> kEndingSignals = {SIGTERM, SIGHUP, SIGINT};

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

// The ending signals wait while it lives; one that came meanwhile acts as
// soon as it ends, as it would have at once.
class EndingSignalsHeld {
  public:
    EndingSignalsHeld() {
        sigset_t set;
        sigemptyset(&set);
        for (const int sig : kEndingSignals)
            sigaddset(&set, sig);
        ::sigprocmask(SIG_BLOCK, &set, &old_);
    }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;
    ~EndingSignalsHeld() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }

  private:
    sigset_t old_;
};

} // namespace files
