// Runs a program with no terminal at all: standard input from /dev/null,
// standard output and error into pipes, in a session of its own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/support/pty/pty_terminal.h"

namespace e2e {

struct CapturedRun {
    ExitStatus status;
    std::string standardOutput;
    std::string standardError;
};

// Empty when the program could not be started or did not end in time
// (it is killed then).
std::optional<CapturedRun> RunWithoutTerminal(const std::vector<std::string>& argv,
                                              int timeoutMs = kTimeoutMs);

} // namespace e2e
