// What the process may still take from the system: the limits that apply to
// it (address space, data segment, its cgroup's memory) against what it uses
// now. Read from /proc and /sys, so it is cheap but not free.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace base {

// The process's current size as /proc/self/statm gives it, in bytes.
struct ProcessUse {
    std::size_t mapped = 0;   // everything mapped (what the address-space limit counts)
    std::size_t resident = 0; // in memory now (what a cgroup charges)
    std::size_t data = 0;     // data segment, private mappings and stack
};

// The limits in force, in bytes; none where nothing limits.
struct ProcessLimits {
    std::optional<std::size_t> addressSpace;
    std::optional<std::size_t> data;
    std::optional<std::size_t> cgroup;
    bool Any() const { return addressSpace || data || cgroup; }
};

// statm's fields, pages of `pageSize` bytes; nothing when the text is not
// statm's.
std::optional<ProcessUse> ParseStatm(std::string_view text, std::size_t pageSize);
// memory.max's value: a number of bytes, or "max" for none.
std::optional<std::size_t> ParseCgroupLimit(std::string_view text);
// The bytes still free under every limit; the largest size_t when none.
std::size_t Headroom(const ProcessLimits& limits, const ProcessUse& use);

std::optional<ProcessUse> ReadProcessUse();
// The resource limits now, and the cgroup's limit as found at the first call.
ProcessLimits ReadProcessLimits();

} // namespace base
