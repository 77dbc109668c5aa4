// Makes one chosen allocation of the calling thread fail with std::bad_alloc,
// as it would when memory runs out at that very point.
#pragma once

namespace kalmora::testing {

// The allocation after `n` more on this thread fails; a negative n fails
// none.
void FailAllocationAfter(long n);
// Whether the chosen allocation has failed since it was chosen.
bool AllocationFailed();

// While one lives, the thread's allocations are the test's own (the screen
// tests' repaint check and the copy of the screen they read): they neither
// count towards the chosen one nor fail.
class UncountedAllocations {
  public:
    UncountedAllocations();
    ~UncountedAllocations();
    UncountedAllocations(const UncountedAllocations&) = delete;
    UncountedAllocations& operator=(const UncountedAllocations&) = delete;

  private:
    long saved_;
};

} // namespace kalmora::testing
