// Runs kalmora-db as a person would, in a scratch directory, and keeps what
// it printed and its exit status.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kalmora::testing {

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string ShellQuoted(const std::string& arg) {
    std::string out = "'";
    for (char c : arg)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// A temporary file of its own, so that tests running side by side never
// share one; removed at the end.
class TemporaryFile {
  public:
    TemporaryFile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kalmora-db-XXXXXX").string();
        const int fd = ::mkstemp(pattern.data());
        if (fd >= 0) {
            ::close(fd);
            path_ = pattern;
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!path_.empty()) std::remove(path_.c_str());
    }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// Runs the program with these arguments in the current directory.
inline ToolRun RunProgram(const std::string& program, const std::vector<std::string>& args) {
    const TemporaryFile out, err;
    std::string command = ShellQuoted(program);
    for (const std::string& a : args)
        command += " " + ShellQuoted(a);
    command += " >" + ShellQuoted(out.Path()) + " 2>" + ShellQuoted(err.Path()) + " </dev/null";
    const int raw = std::system(command.c_str());
    ToolRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadFileBytes(out.Path());
    run.err = ReadFileBytes(err.Path());
    return run;
}

inline ToolRun RunKalmoraDb(const std::vector<std::string>& args) {
    return RunProgram(KALMORA_DB_BINARY, args);
}

} // namespace kalmora::testing
