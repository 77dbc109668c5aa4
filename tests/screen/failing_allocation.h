// Makes one chosen allocation of the calling thread fail with std::bad_alloc,
// as it would when memory runs out at that very point.
#pragma once

namespace kalmora::testing {

// The allocation after `n` more on this thread fails; a negative n fails
// none.
void FailAllocationAfter(long n);
// Whether the chosen allocation has failed since it was chosen.
bool AllocationFailed();

// While one lives, this thread's allocations do not count: a test's own
// checks on the program's thread are not what may fail.
class UncountedAllocations {
  public:
    UncountedAllocations();
    UncountedAllocations(const UncountedAllocations&) = delete;
    UncountedAllocations& operator=(const UncountedAllocations&) = delete;
    ~UncountedAllocations();

  private:
    long saved_;
};

} // namespace kalmora::testing
