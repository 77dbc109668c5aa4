// What the process may still take from the system: the limits that apply to
// it (address space, data segment, the memory of its cgroup and of those
// above it) against what it uses now. Read from /proc and /sys, so it is
// cheap but not free.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// The process's current size as /proc/self/statm gives it, in bytes.
struct ProcessUse {
    std::size_t mapped = 0;   // everything mapped (what the address-space limit counts)
    std::size_t resident = 0; // in memory now
    std::size_t data = 0;     // data segment, private mappings and stack
};

// The resource limits in force, in bytes; none where nothing limits.
struct ProcessLimits {
    std::optional<std::size_t> addressSpace;
    std::optional<std::size_t> data;
    bool Any() const { return addressSpace || data; }
};

// statm's fields, pages of `pageSize` bytes; nothing when the text is not
// statm's.
std::optional<ProcessUse> ParseStatm(std::string_view text, std::size_t pageSize);
// A cgroup memory file's number of bytes; nothing for "max", for a value so
// large that it means no limit, and for what is no number.
std::optional<std::size_t> ParseCgroupBytes(std::string_view text);
// A cgroup's memory files: its limit, what it holds now, and its counts, of
// which `inactive` names the page cache not used lately (which the kernel
// takes back before it runs out).
struct CgroupMemoryFiles {
    std::string limit;
    std::string usage;
    std::string stat;
    std::string inactive;
};
// The value of `key` in a memory.stat ("inactive_file 1234" lines), in
// bytes; nothing when it has no such line.
std::optional<std::size_t> ParseMemoryStat(std::string_view text, std::string_view key);
// What a cgroup still allows, from the texts of its files: its limit less
// what it holds that cannot be reclaimed (its use less its inactive page
// cache); nothing when it has no limit.
std::optional<std::size_t> CgroupLeft(std::string_view limit, std::string_view usage,
                                      std::string_view stat, std::string_view inactive);
// The memory files of the process's cgroups (version 2, or version 1's
// memory controller) as /proc/self/cgroup names them: its own cgroup's
// first, then those of every cgroup above it.
std::vector<CgroupMemoryFiles> CgroupMemoryFilesOf(std::string_view procSelfCgroup);

// The bytes still free under both resource limits; the largest size_t when
// none.
std::size_t Headroom(const ProcessLimits& limits, const ProcessUse& use);

std::optional<ProcessUse> ReadProcessUse();
// What the C library's heap holds free for the process's next allocations.
std::size_t FreeHeapBytes();
ProcessLimits ReadProcessLimits();
// What the cgroups that limit memory still allow (CgroupLeft), the least of
// them; nothing when no cgroup limits memory.
// Which cgroups limit is found at the first call.
std::optional<std::size_t> ReadCgroupRoom();

} // namespace base
