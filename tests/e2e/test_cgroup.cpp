#include "tests/e2e/test_cgroup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

namespace e2e {
namespace {

// The test's own memory cgroup folder, version 1 or 2; empty when neither.
std::string OwnCgroupFolder(std::string& limitFile) {
    std::ifstream self("/proc/self/cgroup");
    std::string line, v2;
    while (std::getline(self, line)) {
        const std::size_t first = line.find(':');
        const std::size_t second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string path = line.substr(second + 1);
        std::stringstream list(controllers);
        for (std::string c; std::getline(list, c, ',');)
            if (c == "memory" && ::access("/sys/fs/cgroup/memory", W_OK) == 0) {
                limitFile = "memory.limit_in_bytes";
                return "/sys/fs/cgroup/memory" + (path == "/" ? "" : path);
            }
        if (controllers.empty()) v2 = "/sys/fs/cgroup" + (path == "/" ? "" : path);
    }
    limitFile = "memory.max";
    return v2;
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    out.flush();
    return static_cast<bool>(out);
}

} // namespace

TestCgroup::TestCgroup(std::size_t limitBytes) {
    if (::geteuid() != 0) {
        reason_ = "making a cgroup needs root";
        return;
    }
    std::string limitFile;
    const std::string own = OwnCgroupFolder(limitFile);
    if (own.empty()) {
        reason_ = "no cgroup of this process is found in /proc/self/cgroup";
        return;
    }
    static std::atomic<int> made{0};
    const std::string path =
        own + "/kalmora-test-" + std::to_string(::getpid()) + "-" + std::to_string(made++);
    if (::mkdir(path.c_str(), 0755) != 0) {
        reason_ = "cannot make a cgroup in " + own;
        return;
    }
    if (::access((path + "/" + limitFile).c_str(), W_OK) != 0 ||
        !WriteFile(path + "/" + limitFile, std::to_string(limitBytes))) {
        // Version 2 offers the memory files only where the parent hands
        // the controller down, which a cgroup with processes cannot.
        reason_ = "the cgroup made in " + own + " takes no memory limit";
        ::rmdir(path.c_str());
        return;
    }
    // No swap to escape to, where the cgroup has a limit for it.
    WriteFile(path + "/memory.memsw.limit_in_bytes", std::to_string(limitBytes));
    WriteFile(path + "/memory.swap.max", "0");
    path_ = path;
}

TestCgroup::~TestCgroup() {
    if (path_.empty()) return;
    // The kernel lets the folder go once the last process has left it,
    // which may be a moment after the process was reaped.
    for (int i = 0; i < 200 && ::rmdir(path_.c_str()) != 0; ++i)
        ::usleep(10'000);
}

std::string TestCgroup::Enter() const {
    return "echo $$ > " + path_ + "/cgroup.procs";
}

} // namespace e2e
