// Gives the terminal back as it was found when the process is ended,
// crashes or is stopped by a signal, and tells the driver about resizes and
// continues. The handlers do only async-signal-safe work: write() of bytes
// prepared beforehand, tcsetattr() of the saved modes, setting a flag.
#pragma once

#include <termios.h>

#include <memory>
#include <string>
#include <string_view>

namespace ui {

class TerminalRestore {
  public:
    // What the handlers saw since the last look.
    struct Notices {
        bool resized = false;   // SIGWINCH
        bool continued = false; // SIGCONT, after a stop or not
    };

    // Saves the modes of the terminal on ttyFd and installs the handlers for
    // the signals that end, crash, stop and continue the process, and for
    // resizes; a signal that is ignored stays ignored. The stop, continue and
    // resize signals wait outside Wait from then on. Only one may exist at a
    // time. Null with a one-line message when that fails.
    static std::unique_ptr<TerminalRestore> Install(int ttyFd, int outputFd, std::string& error);
    // Puts the signals' previous actions back; leaves the terminal alone.
    ~TerminalRestore();
    TerminalRestore(const TerminalRestore&) = delete;
    TerminalRestore& operator=(const TerminalRestore&) = delete;

    // The bytes that undo the output modes the program switched on (mouse
    // reporting, alternate screen, hidden cursor, attributes). A handler
    // writes them before it restores the saved modes.
    void SetResetBytes(std::string_view bytes);

    // Waits until fd (none when negative) is readable, hung up or failed
    // (true), or until a signal or timeoutMs (none when negative) has passed
    // (false). The stop, continue and resize signals come in only here.
    static bool Wait(int fd, int timeoutMs);
    Notices TakeNotices();

    // Puts the saved terminal modes (termios) back.
    void RestoreModes() const;

  private:
    TerminalRestore() = default;
};

} // namespace ui
