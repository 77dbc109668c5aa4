#include "base/memory_budget.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <sys/mman.h>

#include "base/process_memory.h"

namespace base {
namespace {

constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();
// Charged bytes and questions after which the process is measured again;
// near its limits it is measured at every question.
constexpr std::size_t kRemeasureBytes = std::size_t{64} << 10;
constexpr unsigned kRemeasureQuestions = 1024;
constexpr std::size_t kNearLimit = std::size_t{8} << 20;

enum class Reserve : std::uint8_t { None, Held, GivenBack, Reported };

struct RealMemory {
    Reserve reserve = Reserve::None;
    void* block = nullptr;
    bool stale = true;
    std::size_t headroom = kUnlimited;
    std::size_t usedWhenMeasured = 0;
    unsigned questions = 0;
};
RealMemory ProcessState;

bool TakeReserve() {
    void* block = ::mmap(nullptr, MemoryBudget::kReserveSize, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return false;
    // Under a cgroup's limit it is touched, so that the cgroup counts it as
    // the process's and giving it back makes room there. The address-space
    // and data limits count it as mapped, touched or not: elsewhere it
    // takes no memory until it is needed.
    if (ReadCgroupRoom()) std::memset(block, 0, MemoryBudget::kReserveSize);
    ProcessState.block = block;
    ProcessState.reserve = Reserve::Held;
    ProcessState.stale = true;
    return true;
}

// The new-handler: the first failure gets the reserve back and the
// allocation is tried again; once it is gone, the failure stands.
void GiveBackReserve() {
    if (ProcessState.reserve != Reserve::Held || MemoryBudget::ReserveKeptBack())
        throw std::bad_alloc();
    ::munmap(ProcessState.block, MemoryBudget::kReserveSize);
    ProcessState.block = nullptr;
    ProcessState.reserve = Reserve::GivenBack;
    ProcessState.stale = true;
}

std::size_t Measured(std::size_t used) {
    const ProcessLimits limits = ReadProcessLimits();
    ProcessState.stale = false;
    ProcessState.questions = 0;
    ProcessState.usedWhenMeasured = used;
    ProcessState.headroom = kUnlimited;
    if (limits.Any())
        if (const auto use = ReadProcessUse()) ProcessState.headroom = Headroom(limits, *use);
    if (const auto room = ReadCgroupRoom())
        ProcessState.headroom = std::min(ProcessState.headroom, *room);
    return ProcessState.headroom;
}

} // namespace

std::size_t MemoryBudget::limit_ = 0;
std::size_t MemoryBudget::used_ = 0;
int MemoryBudget::kept_ = 0;

void MemoryBudget::SetLimit(std::size_t bytes) {
    limit_ = bytes;
}
bool MemoryBudget::Limited() {
    return limit_ != 0;
}

void MemoryBudget::HoldReserve() {
    if (ProcessState.reserve == Reserve::None && TakeReserve())
        std::set_new_handler(GiveBackReserve);
}
bool MemoryBudget::ReserveHeld() {
    return ProcessState.reserve == Reserve::Held;
}
void MemoryBudget::OutOfMemoryReported() {
    if (ProcessState.reserve == Reserve::GivenBack) ProcessState.reserve = Reserve::Reported;
    ProcessState.stale = true;
}

void MemoryBudget::Charge(std::size_t bytes) {
    used_ += bytes;
}
void MemoryBudget::Release(std::size_t bytes) {
    used_ = bytes > used_ ? 0 : used_ - bytes;
}
std::size_t MemoryBudget::Used() {
    return used_;
}

void MemoryBudget::Measure() {
    ProcessState.stale = true;
}

std::size_t MemoryBudget::RealAvailable() {
    const std::size_t grown =
        used_ > ProcessState.usedWhenMeasured ? used_ - ProcessState.usedWhenMeasured : 0;
    const bool remeasure = ProcessState.stale || grown >= kRemeasureBytes ||
                           ++ProcessState.questions >= kRemeasureQuestions ||
                           ProcessState.headroom < kNearLimit;
    std::size_t headroom = ProcessState.headroom;
    if (remeasure)
        headroom = Measured(used_);
    else if (headroom != kUnlimited)
        headroom = headroom > grown ? headroom - grown : 0;
    switch (ProcessState.reserve) {
    case Reserve::GivenBack:
        // Low at least once, whatever the measure says.
        ProcessState.reserve = Reserve::Reported;
        return 0;
    case Reserve::Reported:
        // Taken again only where that leaves the margin free.
        if (headroom < kReserveSize + kRealMargin + kSafetyPool || !TakeReserve()) return 0;
        headroom = Measured(used_);
        break;
    case Reserve::None:
    case Reserve::Held:
        break;
    }
    if (headroom == kUnlimited) return headroom;
    return headroom > kRealMargin ? headroom - kRealMargin : 0;
}

bool MemoryBudget::Fits(std::size_t bytes) {
    const std::size_t headroom = Measured(used_);
    std::size_t room = headroom;
    if (room != kUnlimited) room += FreeHeapBytes();
    if (limit_ != 0) room = std::min(room, used_ >= limit_ ? 0 : limit_ - used_);
    return room >= bytes && room - bytes >= kRealMargin + kSafetyPool;
}

std::size_t MemoryBudget::Available() {
    std::size_t available = RealAvailable();
    if (limit_ != 0) available = std::min(available, used_ >= limit_ ? 0 : limit_ - used_);
    return available;
}

} // namespace base
