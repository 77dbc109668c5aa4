#include "base/process_memory.h"

#include <algorithm>
#include <charconv>
#include <fcntl.h>
#include <limits>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace base {
namespace {

// A small file of /proc or /sys, whole; empty when it cannot be read.
std::string ReadSmallFile(const char* path) {
    std::string text;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0 || text.size() > 4096) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

std::optional<std::size_t> ResourceLimit(int resource) {
    rlimit lim{};
    if (::getrlimit(resource, &lim) != 0 || lim.rlim_cur == RLIM_INFINITY) return std::nullopt;
    return static_cast<std::size_t>(lim.rlim_cur);
}

// The limit of the process's own cgroup (version 2), else of the root the
// process sees.
std::optional<std::size_t> FindCgroupLimit() {
    const std::string groups = ReadSmallFile("/proc/self/cgroup");
    const std::size_t at = groups.find("0::");
    if (at != std::string::npos) {
        std::string path = groups.substr(at + 3);
        path = path.substr(0, path.find('\n'));
        const std::string file = "/sys/fs/cgroup" + path + "/memory.max";
        if (auto limit = ParseCgroupLimit(ReadSmallFile(file.c_str()))) return limit;
    }
    return ParseCgroupLimit(ReadSmallFile("/sys/fs/cgroup/memory.max"));
}

std::size_t Left(std::optional<std::size_t> limit, std::size_t used) {
    if (!limit) return std::numeric_limits<std::size_t>::max();
    return *limit > used ? *limit - used : 0;
}

} // namespace

std::optional<ProcessUse> ParseStatm(std::string_view text, std::size_t pageSize) {
    // size resident shared text lib data dt
    std::size_t fields[6] = {};
    const char* p = text.data();
    const char* end = p + text.size();
    for (std::size_t& field : fields) {
        while (p < end && *p == ' ')
            ++p;
        const auto [next, ec] = std::from_chars(p, end, field);
        if (ec != std::errc{}) return std::nullopt;
        p = next;
    }
    return ProcessUse{fields[0] * pageSize, fields[1] * pageSize, fields[5] * pageSize};
}

std::optional<std::size_t> ParseCgroupLimit(std::string_view text) {
    std::size_t value = 0;
    const auto [next, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{}) return std::nullopt; // "max", or no such file
    return value;
}

std::size_t Headroom(const ProcessLimits& limits, const ProcessUse& use) {
    return std::min({Left(limits.addressSpace, use.mapped), Left(limits.data, use.data),
                     Left(limits.cgroup, use.resident)});
}

std::optional<ProcessUse> ReadProcessUse() {
    static const auto pageSize = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return ParseStatm(ReadSmallFile("/proc/self/statm"), pageSize);
}

ProcessLimits ReadProcessLimits() {
    static const std::optional<std::size_t> cgroup = FindCgroupLimit();
    return {ResourceLimit(RLIMIT_AS), ResourceLimit(RLIMIT_DATA), cgroup};
}

} // namespace base
