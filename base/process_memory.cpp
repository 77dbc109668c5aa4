#include "base/process_memory.h"

#include <algorithm>
#include <charconv>
#include <fcntl.h>
#include <limits>
#include <malloc.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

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
        if (n <= 0 || text.size() > 16384) break;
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

// The cgroups whose memory files say something limit the process.
std::vector<CgroupMemoryFiles> FindLimitingCgroups() {
    std::vector<CgroupMemoryFiles> found;
    for (CgroupMemoryFiles& files : CgroupMemoryFilesOf(ReadSmallFile("/proc/self/cgroup")))
        if (ParseCgroupBytes(ReadSmallFile(files.limit.c_str()))) found.push_back(std::move(files));
    return found;
}

std::size_t Left(std::optional<std::size_t> limit, std::size_t used) {
    if (!limit) return std::numeric_limits<std::size_t>::max();
    return *limit > used ? *limit - used : 0;
}

} // namespace

std::vector<CgroupMemoryFiles> CgroupMemoryFilesOf(std::string_view procSelfCgroup) {
    std::vector<CgroupMemoryFiles> files;
    std::size_t at = 0;
    while (at < procSelfCgroup.size()) {
        const std::size_t end = std::min(procSelfCgroup.find('\n', at), procSelfCgroup.size());
        const std::string_view line = procSelfCgroup.substr(at, end - at);
        at = end + 1;
        // "id:controllers:path"
        const std::size_t first = line.find(':');
        if (first == std::string_view::npos) continue;
        const std::size_t second = line.find(':', first + 1);
        if (second == std::string_view::npos) continue;
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        std::string path(line.substr(second + 1));
        if (!path.starts_with('/')) continue;
        std::string root;
        std::string limitName;
        std::string usageName;
        std::string inactive;
        if (controllers.empty()) {
            root = "/sys/fs/cgroup";
            limitName = "/memory.max";
            usageName = "/memory.current";
            inactive = "inactive_file";
        } else if (controllers == "memory" || controllers.starts_with("memory,") ||
                   controllers.find(",memory") != std::string_view::npos) {
            root = "/sys/fs/cgroup/memory";
            limitName = "/memory.limit_in_bytes";
            usageName = "/memory.usage_in_bytes";
            // Version 1's own count leaves out the cgroups below it.
            inactive = "total_inactive_file";
        } else {
            continue;
        }
        // The process's own cgroup, then each one above it up to the root.
        for (;;) {
            const std::string folder = root + (path == "/" ? "" : path);
            files.push_back(
                {folder + limitName, folder + usageName, folder + "/memory.stat", inactive});
            const std::size_t slash = path.rfind('/');
            if (path == "/" || slash == std::string::npos) break;
            path = slash == 0 ? "/" : path.substr(0, slash);
        }
    }
    return files;
}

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

std::optional<std::size_t> ParseCgroupBytes(std::string_view text) {
    // Version 1 gives its largest page counter for "no limit".
    constexpr std::size_t kNoLimit = std::size_t{1} << 60;
    std::size_t value = 0;
    const auto [next, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || value >= kNoLimit) return std::nullopt; // "max", or no such file
    return value;
}

std::optional<std::size_t> ParseMemoryStat(std::string_view text, std::string_view key) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != ' ')
            continue;
        std::size_t value = 0;
        const std::string_view number = line.substr(key.size() + 1);
        const auto [next, ec] =
            std::from_chars(number.data(), number.data() + number.size(), value);
        if (ec != std::errc{}) return std::nullopt;
        return value;
    }
    return std::nullopt;
}

std::optional<std::size_t> CgroupLeft(std::string_view limitText, std::string_view usageText,
                                      std::string_view statText, std::string_view inactive) {
    const auto limit = ParseCgroupBytes(limitText);
    if (!limit) return std::nullopt;
    std::size_t held = ParseCgroupBytes(usageText).value_or(0);
    held -= std::min(held, ParseMemoryStat(statText, inactive).value_or(0));
    return Left(limit, held);
}

std::size_t Headroom(const ProcessLimits& limits, const ProcessUse& use) {
    return std::min(Left(limits.addressSpace, use.mapped), Left(limits.data, use.data));
}

std::optional<ProcessUse> ReadProcessUse() {
    static const auto pageSize = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return ParseStatm(ReadSmallFile("/proc/self/statm"), pageSize);
}

std::size_t FreeHeapBytes() {
    return mallinfo2().fordblks;
}

ProcessLimits ReadProcessLimits() {
    return {ResourceLimit(RLIMIT_AS), ResourceLimit(RLIMIT_DATA)};
}

std::optional<std::size_t> ReadCgroupRoom() {
    static const std::vector<CgroupMemoryFiles> cgroups = FindLimitingCgroups();
    std::optional<std::size_t> room;
    for (const CgroupMemoryFiles& files : cgroups) {
        const auto left =
            CgroupLeft(ReadSmallFile(files.limit.c_str()), ReadSmallFile(files.usage.c_str()),
                       ReadSmallFile(files.stat.c_str()), files.inactive);
        if (left) room = room ? std::min(*room, *left) : *left;
    }
    return room;
}

} // namespace base
