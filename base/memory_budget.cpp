#include "base/memory_budget.h"

#include <limits>
#include <sys/resource.h>

namespace base {

std::size_t MemoryBudget::limit_ = 0;
std::size_t MemoryBudget::used_ = 0;

void MemoryBudget::SetLimit(std::size_t bytes) {
    limit_ = bytes;
}
bool MemoryBudget::Limited() {
    return limit_ != 0;
}

void MemoryBudget::SetLimitFromResourceLimit() {
    rlimit lim{};
    if (getrlimit(RLIMIT_DATA, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY)
        limit_ = static_cast<std::size_t>(lim.rlim_cur);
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

std::size_t MemoryBudget::Available() {
    if (limit_ == 0) return std::numeric_limits<std::size_t>::max();
    return used_ >= limit_ ? 0 : limit_ - used_;
}

} // namespace base
