// Runs part of a test in a child process: under limits or signals that must
// not touch the test itself, or as an unprivileged user, so that access
// checks hold even when the tests run as root.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace kalmora::testing {

// The user and group the child becomes when the test runs as root.
inline constexpr uid_t kUnprivilegedId = 65534;

struct ChildResult {
    bool exited = false; // by exit(): code holds its status
    int code = 0;
    bool signaled = false; // by a signal: signal holds its number
    int signal = 0;
    std::string output; // what the body returned
};

enum class ChildUser : std::uint8_t { Same, Unprivileged };

// Forks; the child runs `body` (as the unprivileged user when asked and the
// test is root) and ends with exit code 0, handing back what `body`
// returned. A child that cannot drop root ends with code 99, one whose body
// throws with 98.
inline ChildResult RunInChild(const std::function<std::string()>& body,
                              ChildUser user = ChildUser::Same) {
    ChildResult result;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return result;
    // Nothing buffered may be written twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        if (user == ChildUser::Unprivileged && ::geteuid() == 0) {
            if (::setgroups(0, nullptr) != 0 ||
                ::setresgid(kUnprivilegedId, kUnprivilegedId, kUnprivilegedId) != 0 ||
                ::setresuid(kUnprivilegedId, kUnprivilegedId, kUnprivilegedId) != 0)
                ::_exit(99);
        }
        std::string out;
        try {
            out = body();
        } catch (...) {
            ::_exit(98); // never back into the test's own code
        }
        std::size_t at = 0;
        while (at < out.size()) {
            const ssize_t n = ::write(pipeFds[1], out.data() + at, out.size() - at);
            if (n <= 0) break;
            at += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    if (pid < 0) {
        ::close(pipeFds[0]);
        return result;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    result.exited = WIFEXITED(status);
    result.code = result.exited ? WEXITSTATUS(status) : 0;
    result.signaled = WIFSIGNALED(status);
    result.signal = result.signaled ? WTERMSIG(status) : 0;
    return result;
}

} // namespace kalmora::testing
