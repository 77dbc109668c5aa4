// Makes one chosen allocation of the calling thread fail with std::bad_alloc,
// as it would when memory runs out at that very point; or makes memory run
// short from there on, as a full heap is.
#pragma once

namespace kalmora::testing {

// The allocation after `n` more on this thread fails; a negative n fails
// none.
void FailAllocationAfter(long n);
// Whether the chosen allocation has failed since it was chosen.
bool AllocationFailed();

// From the allocation after `n` more on, memory is short on this thread: an
// allocation gets only what was freed since the shortage began, and fails
// when that is too little, until the shortage is lifted. AllocationFailed
// tells whether one failed.
void RunShortAfter(long n);
// Ends the shortage; from any thread.
void LiftShortage();
// Whether a shortage has begun on this thread and not been lifted.
bool ShortOfMemory();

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
