#include "tests/screen/failing_allocation.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace kalmora::testing {
namespace {
// Constant-initialised, so reading them allocates nothing.
thread_local long Countdown = -1;
thread_local bool Failed = false;
// The lasting shortage: whether it lasts, and the bytes freed since it
// began that allocations may still take.
thread_local bool Lasting = false;
thread_local bool Short = false;
thread_local std::size_t Freed = 0;
thread_local int Uncounted = 0;
// Bumped by LiftShortage, which may come from another thread.
std::atomic<unsigned> Lifts{0};
thread_local unsigned LiftsSeen = 0;

bool Lifted() {
    const unsigned lifts = Lifts.load(std::memory_order_acquire);
    if (lifts == LiftsSeen) return false;
    LiftsSeen = lifts;
    return true;
}
} // namespace

void FailAllocationAfter(long n) {
    Countdown = n;
    Failed = false;
    Lasting = Short = false;
}

void RunShortAfter(long n) {
    Lifted();
    FailAllocationAfter(n);
    Lasting = n >= 0;
    Freed = 0;
}

void LiftShortage() {
    Lifts.fetch_add(1, std::memory_order_release);
}

bool ShortOfMemory() {
    if (Short && Lifted()) Short = Lasting = false;
    return Short;
}

bool AllocationFailed() {
    return Failed;
}

UncountedAllocations::UncountedAllocations() : saved_(Countdown) {
    Countdown = -1;
    ++Uncounted;
}
UncountedAllocations::~UncountedAllocations() {
    Countdown = saved_;
    --Uncounted;
}

} // namespace kalmora::testing

namespace {
using namespace kalmora::testing;

void* Allocate(std::size_t n) {
    if (Uncounted == 0) {
        if (Countdown >= 0 && Countdown-- == 0) {
            if (Lasting)
                Short = true;
            else {
                Failed = true;
                throw std::bad_alloc();
            }
        }
        if (ShortOfMemory()) {
            // What the allocation will really take of what was freed.
            void* p = std::malloc(n == 0 ? 1 : n);
            const std::size_t size = p != nullptr ? malloc_usable_size(p) : 0;
            if (p == nullptr || size > Freed) {
                std::free(p);
                Failed = true;
                throw std::bad_alloc();
            }
            Freed -= size;
            return p;
        }
    }
    for (;;) {
        if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}
} // namespace

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
namespace {
void Free(void* p) {
    if (p != nullptr && Short && Uncounted == 0) Freed += malloc_usable_size(p);
    std::free(p);
}
} // namespace

void operator delete(void* p) noexcept {
    Free(p);
}
void operator delete[](void* p) noexcept {
    Free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Free(p);
}
// The forms that answer null instead of throwing go the same way, so that
// every allocation is freed by the delete that belongs to it.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Free(p);
}
