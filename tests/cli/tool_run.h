// Runs kalmora-db as a person would, in a scratch directory, and keeps what
// it printed and its exit status.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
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

// Runs the program with these arguments in the current directory.
inline ToolRun RunProgram(const std::string& program, const std::vector<std::string>& args) {
    std::string command = ShellQuoted(program);
    for (const std::string& a : args)
        command += " " + ShellQuoted(a);
    command += " >tool.out 2>tool.err </dev/null";
    const int raw = std::system(command.c_str());
    ToolRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadFileBytes("tool.out");
    run.err = ReadFileBytes("tool.err");
    std::remove("tool.out");
    std::remove("tool.err");
    return run;
}

inline ToolRun RunKalmoraDb(const std::vector<std::string>& args) {
    return RunProgram(KALMORA_DB_BINARY, args);
}

} // namespace kalmora::testing
