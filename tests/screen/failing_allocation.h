// Makes one chosen allocation of the calling thread fail with std::bad_alloc,
// as it would when memory runs out at that very point.
#pragma once

namespace kalmora::testing {

// The allocation after `n` more on this thread fails; a negative n fails
// none.
void FailAllocationAfter(long n);
// Whether the chosen allocation has failed since it was chosen.
bool AllocationFailed();

// While it lives, the thread's allocations neither count nor fail: for a
// test's own checks in the middle of the program's work.
class AllocationsUncounted {
  public:
    AllocationsUncounted();
    ~AllocationsUncounted();
    AllocationsUncounted(const AllocationsUncounted&) = delete;
    AllocationsUncounted& operator=(const AllocationsUncounted&) = delete;

  private:
    long saved_;
};

} // namespace kalmora::testing
