// The memory the program may still take. Two things bound it: what the
// process can really still get under its limits (address space, data
// segment, cgroup), and a budget that tests set. A reserve is held against
// the real limits and given back when an allocation fails, so that the
// out-of-memory box can still be drawn; until it is back, memory is low.
#pragma once

#include <cstddef>
#include <cstdint>

namespace base {

class MemoryBudget {
  public:
    // What must be left free before memory counts as low.
    static constexpr std::size_t kSafetyPool = 4096;
    // Kept free under the process's real limits on top of the safety pool:
    // the C library grows its heap in steps of this order.
    static constexpr std::size_t kRealMargin = std::size_t{256} << 10;
    // The reserve that a failed allocation gets back.
    static constexpr std::size_t kReserveSize = std::size_t{256} << 10;

    // Limits what the program may take; 0 removes the limit.
    static void SetLimit(std::size_t bytes);
    static void ClearLimit() { SetLimit(0); }
    static bool Limited();

    // Takes the reserve and makes a failed allocation give it back before
    // it throws. The program does this once at start.
    static void HoldReserve();
    static bool ReserveHeld();
    // The failure that gave the reserve back has been told (the
    // out-of-memory box): from here on memory counts as low only while it is.
    static void OutOfMemoryReported();
    // While one lives, an allocation that fails fails at once: what may be
    // refused (a larger screen) never takes the reserve that the box needs.
    class ReserveKept {
      public:
        ReserveKept() { ++kept_; }
        ~ReserveKept() { --kept_; }
        ReserveKept(const ReserveKept&) = delete;
        ReserveKept& operator=(const ReserveKept&) = delete;
    };
    static bool ReserveKeptBack() { return kept_ > 0; }

    // Records and releases what the program takes. Charging never fails on
    // its own; callers look at Available() or LowMemory() first.
    static void Charge(std::size_t bytes);
    static void Release(std::size_t bytes);
    static std::size_t Used();

    // Reads the process's use and limits again at the next question (they
    // are otherwise read again after every 64 KiB charged).
    static void Measure();
    // Bytes still free; the largest size_t when nothing limits. None while
    // the reserve is given back.
    static std::size_t Available();
    static bool LowMemory() { return Available() < kSafetyPool; }
    // Whether `bytes` more fit beside what there is, measured now and
    // counting what the heap holds free, the margins kept: for what is
    // refused whole when it does not fit (a larger screen), so that it
    // never starts on what would run out halfway or, in a cgroup, end in
    // the kernel's kill.
    static bool Fits(std::size_t bytes);

  private:
    static std::size_t RealAvailable();
    static std::size_t limit_;
    static std::size_t used_;
    static int kept_;
};

} // namespace base
