#include "tests/e2e/run_without_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>

namespace e2e {
namespace {

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A pipe whose ends close themselves.
struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) == 0) {
            read = fds[0];
            write = fds[1];
        }
    }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    void CloseRead() {
        if (read >= 0) close(read);
        read = -1;
    }
    void CloseWrite() {
        if (write >= 0) close(write);
        write = -1;
    }
};

} // namespace

std::optional<CapturedRun> RunWithoutTerminal(const std::vector<std::string>& argv, int timeoutMs) {
    if (argv.empty()) return std::nullopt;
    Pipe out;
    Pipe err;
    if (out.read < 0 || err.read < 0) return std::nullopt;
    std::vector<std::string> args = argv;
    std::vector<char*> pointers;
    pointers.reserve(args.size() + 1);
    for (std::string& a : args)
        pointers.push_back(a.data());
    pointers.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        setsid(); // no controlling terminal either
        const int devNull = open("/dev/null", O_RDONLY);
        if (devNull < 0 || dup2(devNull, STDIN_FILENO) < 0 || dup2(out.write, STDOUT_FILENO) < 0 ||
            dup2(err.write, STDERR_FILENO) < 0)
            _exit(126);
        for (int sig = 1; sig < NSIG; ++sig)
            signal(sig, SIG_DFL);
        execv(pointers[0], pointers.data());
        _exit(127);
    }
    out.CloseWrite();
    err.CloseWrite();

    CapturedRun run;
    const std::int64_t end = NowMs() + timeoutMs;
    while (out.read >= 0 || err.read >= 0) {
        const std::int64_t left = end - NowMs();
        if (left <= 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return std::nullopt;
        }
        pollfd fds[2] = {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}};
        if (poll(fds, 2, static_cast<int>(left)) < 0 && errno != EINTR) break;
        Pipe* pipes[2] = {&out, &err};
        std::string* texts[2] = {&run.standardOutput, &run.standardError};
        for (int i = 0; i < 2; ++i) {
            if (pipes[i]->read < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = read(pipes[i]->read, buffer, sizeof buffer);
            if (n > 0)
                texts[i]->append(buffer, static_cast<std::size_t>(n));
            else if (n == 0 || errno != EINTR)
                pipes[i]->CloseRead();
        }
    }
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (NowMs() >= end) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return std::nullopt;
        }
        usleep(5000);
    }
    if (WIFEXITED(status)) {
        run.status.exited = true;
        run.status.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        run.status.signaled = true;
        run.status.signal = WTERMSIG(status);
    }
    return run;
}

} // namespace e2e
