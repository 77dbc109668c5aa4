#include "tests/screen/failing_allocation.h"

#include <cstdlib>
#include <new>

namespace kalmora::testing {
namespace {
// Constant-initialised, so reading them allocates nothing.
thread_local long Countdown = -1;
thread_local bool Failed = false;
} // namespace

void FailAllocationAfter(long n) {
    Countdown = n;
    Failed = false;
}

bool AllocationFailed() {
    return Failed;
}

UncountedAllocations::UncountedAllocations() : saved_(Countdown) {
    Countdown = -1;
}
UncountedAllocations::~UncountedAllocations() {
    Countdown = saved_;
}

} // namespace kalmora::testing

namespace {
void* Allocate(std::size_t n) {
    using kalmora::testing::Countdown;
    if (Countdown >= 0 && Countdown-- == 0) {
        kalmora::testing::Failed = true;
        throw std::bad_alloc();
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
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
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
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
