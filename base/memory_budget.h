// The heap as the program sees it: what is still free for its own texts,
// records and views. Unlimited unless a limit is set; a process resource
// limit on the data segment sets one at start, and tests set their own.
#pragma once

#include <cstddef>
#include <cstdint>

namespace base {

class MemoryBudget {
  public:
    static constexpr std::size_t kSafetyPool = 4096;

    // Limits what the program may take; 0 removes the limit.
    static void SetLimit(std::size_t bytes);
    static void ClearLimit() { SetLimit(0); }
    static bool Limited();
    // Takes the limit from the process's data-segment resource limit, if set.
    static void SetLimitFromResourceLimit();

    // Records and releases what the program takes. Charging never fails on
    // its own; callers look at Available() or LowMemory() first.
    static void Charge(std::size_t bytes);
    static void Release(std::size_t bytes);
    static std::size_t Used();

    // Bytes still free; the largest size_t when unlimited.
    static std::size_t Available();
    // Fewer than the safety pool's 4,096 bytes are left.
    static bool LowMemory() { return Available() < kSafetyPool; }

  private:
    static std::size_t limit_;
    static std::size_t used_;
};

} // namespace base
