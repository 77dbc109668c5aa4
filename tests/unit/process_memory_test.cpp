// The memory the process can really still get, and the reserve that a
// failed allocation gets back.
#include "base/process_memory.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <sys/resource.h>

#include <fstream>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "base/memory_budget.h"
#include "tests/child_process.h"
#include "tests/under_asan.h"

namespace {

TEST(ProcessMemory, ReadsStatmAndCgroupFiles) {
    const auto use = base::ParseStatm("100 40 10 5 0 30 0\n", 4096);
    ASSERT_TRUE(use);
    EXPECT_EQ(use->mapped, 100u * 4096);
    EXPECT_EQ(use->resident, 40u * 4096);
    EXPECT_EQ(use->data, 30u * 4096);
    EXPECT_FALSE(base::ParseStatm("", 4096));
    EXPECT_FALSE(base::ParseStatm("1 2 3", 4096));

    EXPECT_EQ(base::ParseCgroupBytes("52428800\n"), 52428800u);
    EXPECT_FALSE(base::ParseCgroupBytes("max\n"));
    EXPECT_FALSE(base::ParseCgroupBytes("9223372036854771712\n")); // version 1's "none"
    EXPECT_FALSE(base::ParseCgroupBytes(""));
}

TEST(ProcessMemory, ACgroupsRoomLeavesOutItsInactivePageCache) {
    const std::string v1Stat = "cache 100\ninactive_file 4096\ntotal_cache 900\n"
                               "total_inactive_file 8192\ntotal_active_file 10\n";
    const std::string v2Stat = "anon 1000\nfile 9000\nactive_file 500\ninactive_file 8192\n";
    struct Case {
        const char* limit;
        const char* usage;
        const std::string& stat;
        const char* inactive;
        std::optional<std::size_t> left;
    } cases[] = {
        // Version 1 counts the whole subtree's cache, version 2 its own.
        {"65536\n", "40960\n", v1Stat, "total_inactive_file", 65536 - 40960 + 8192},
        {"65536\n", "40960\n", v2Stat, "inactive_file", 65536 - 40960 + 8192},
        // No such line, or no stat: the use as it is.
        {"65536\n", "40960\n", v2Stat, "total_inactive_file", 65536 - 40960},
        {"65536\n", "40960\n", "", "inactive_file", 65536 - 40960},
        // Over the limit, and with more cache than use.
        {"4096\n", "40960\n", v2Stat, "inactive_file", 0},
        {"65536\n", "100\n", v2Stat, "inactive_file", 65536},
        {"max\n", "40960\n", v2Stat, "inactive_file", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(base::CgroupLeft(c.limit, c.usage, c.stat, c.inactive), c.left)
            << c.limit << " " << c.usage << " " << c.inactive;
    EXPECT_FALSE(base::ParseMemoryStat("inactive_file_x 5\n", "inactive_file"));
    EXPECT_EQ(base::ParseMemoryStat("active_file 7\ninactive_file 5", "inactive_file"), 5u);
}

TEST(ProcessMemory, HeadroomIsTheTightestLimitLessItsUse) {
    const base::ProcessUse use{.mapped = 1000, .resident = 100, .data = 500};
    EXPECT_EQ(base::Headroom({}, use), std::numeric_limits<std::size_t>::max());
    EXPECT_EQ(base::Headroom({.addressSpace = 1500, .data = std::nullopt}, use), 500u);
    EXPECT_EQ(base::Headroom({.addressSpace = 5000, .data = 700}, use), 200u);
    EXPECT_EQ(base::Headroom({.addressSpace = 900, .data = 700}, use), 0u);
}

// Under a real address-space limit: memory counts as low before an
// allocation fails; a failed allocation gets the reserve back, so the next
// one still succeeds, and the reserve is taken again once memory is free.
TEST(ProcessMemory, TheReserveIsGivenBackWhenMemoryRunsOutAndTakenAgain) {
#ifdef KALMORA_UNDER_ASAN
    GTEST_SKIP() << "the address sanitizer's shadow memory does not fit any limit";
#endif
    const auto child = kalmora::testing::RunInChild([] {
        std::string report;
        base::MemoryBudget::HoldReserve();
        const auto use = base::ReadProcessUse();
        if (!use) return std::string("no statm");
        constexpr std::size_t kRoom = 32u << 20;
        const rlimit limit{use->mapped + kRoom, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) return std::string("no limit");
        base::MemoryBudget::Measure();
        report += base::MemoryBudget::LowMemory() ? "low " : "free ";
        std::vector<std::unique_ptr<char[]>> blocks;
        blocks.reserve(1024);
        constexpr std::size_t kBlock = 256u << 10;
        while (!base::MemoryBudget::LowMemory() && blocks.size() < 1024)
            blocks.push_back(std::make_unique<char[]>(kBlock));
        report += blocks.size() < 1024 ? "low-before-failure " : "never-low ";
        try {
            while (blocks.size() < 1024)
                blocks.push_back(std::make_unique<char[]>(kBlock));
            report += "no-failure ";
        } catch (const std::bad_alloc&) {
            report += "failed ";
        }
        report += base::MemoryBudget::ReserveHeld() ? "held " : "given-back ";
        report += base::MemoryBudget::LowMemory() ? "low " : "free ";
        blocks.clear();
        base::MemoryBudget::Measure();
        report += base::MemoryBudget::LowMemory() ? "low " : "free ";
        report += base::MemoryBudget::ReserveHeld() ? "held" : "given-back";
        return report;
    });
    EXPECT_EQ(child.output, "free low-before-failure failed given-back low free held");
}

// The reserve takes memory only where a cgroup's limit would not count it
// otherwise: without one it is only mapped. (Anonymous pages only: a forked
// child faults the code it runs in anew.)
TEST(ProcessMemory, TheReserveIsTouchedOnlyUnderACgroupLimit) {
    const auto child = kalmora::testing::RunInChild([] {
        auto anonymousKb = [] {
            std::ifstream status("/proc/self/status");
            std::string line;
            while (std::getline(status, line))
                if (line.rfind("RssAnon:", 0) == 0) return std::stol(line.substr(8));
            return -1L;
        };
        const bool limited = base::ReadCgroupRoom().has_value();
        const long before = anonymousKb();
        base::MemoryBudget::HoldReserve();
        const long grownKb = anonymousKb() - before;
        if (before < 0) return std::string("no RssAnon");
        const bool touched = grownKb >= static_cast<long>(base::MemoryBudget::kReserveSize >> 10);
        return std::string(touched == limited ? "as limited" : "not as limited") +
               (limited ? " (cgroup)" : " (no cgroup)") + ", grew " + std::to_string(grownKb) +
               " kB";
    });
    EXPECT_EQ(child.output.substr(0, 10), "as limited") << child.output;
}

// Once the out-of-memory box has been shown, the next command is judged by
// the memory there is, not refused for the failure that the box told.
TEST(ProcessMemory, AfterTheBoxMemoryCountsAsLowOnlyWhileItIs) {
#ifdef KALMORA_UNDER_ASAN
    GTEST_SKIP() << "the address sanitizer's shadow memory does not fit any limit";
#endif
    const auto child = kalmora::testing::RunInChild([] {
        // The blocks are mapped and unmapped one by one whatever tests ran
        // before in this process: earlier large frees raise the C library's
        // threshold, and freed heap would still count as mapped.
        ::mallopt(M_MMAP_THRESHOLD, 128 << 10);
        base::MemoryBudget::HoldReserve();
        const auto use = base::ReadProcessUse();
        if (!use) return std::string("no statm");
        const rlimit limit{use->mapped + (32u << 20), RLIM_INFINITY};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) return std::string("no limit");
        std::vector<std::unique_ptr<char[]>> blocks;
        try {
            for (;;)
                blocks.push_back(std::make_unique<char[]>(256u << 10));
        } catch (const std::bad_alloc&) {
        }
        blocks.clear();
        base::MemoryBudget::OutOfMemoryReported();
        return std::string(base::MemoryBudget::LowMemory() ? "low" : "free");
    });
    EXPECT_EQ(child.output, "free");
}

TEST(ProcessMemory, FindsTheMemoryFilesOfEveryCgroupFromTheOwnToTheRoot) {
    const auto v2 = base::CgroupMemoryFilesOf("0::/user.slice/session-3.scope\n");
    ASSERT_EQ(v2.size(), 3u);
    EXPECT_EQ(v2[0].limit, "/sys/fs/cgroup/user.slice/session-3.scope/memory.max");
    EXPECT_EQ(v2[0].usage, "/sys/fs/cgroup/user.slice/session-3.scope/memory.current");
    EXPECT_EQ(v2[1].limit, "/sys/fs/cgroup/user.slice/memory.max");
    EXPECT_EQ(v2[2].limit, "/sys/fs/cgroup/memory.max");

    const auto v1 = base::CgroupMemoryFilesOf("5:devices:/\n4:memory:/box/a1\n0::/\n");
    ASSERT_EQ(v1.size(), 4u);
    EXPECT_EQ(v1[0].limit, "/sys/fs/cgroup/memory/box/a1/memory.limit_in_bytes");
    EXPECT_EQ(v1[0].usage, "/sys/fs/cgroup/memory/box/a1/memory.usage_in_bytes");
    EXPECT_EQ(v1[0].stat, "/sys/fs/cgroup/memory/box/a1/memory.stat");
    EXPECT_EQ(v1[0].inactive, "total_inactive_file");
    EXPECT_EQ(v2[0].stat, "/sys/fs/cgroup/user.slice/session-3.scope/memory.stat");
    EXPECT_EQ(v2[0].inactive, "inactive_file");
    EXPECT_EQ(v1[1].limit, "/sys/fs/cgroup/memory/box/memory.limit_in_bytes");
    EXPECT_EQ(v1[2].limit, "/sys/fs/cgroup/memory/memory.limit_in_bytes");
    EXPECT_EQ(v1[3].limit, "/sys/fs/cgroup/memory.max"); // the unified line

    // Lines that say nothing usable give nothing, and end.
    EXPECT_TRUE(base::CgroupMemoryFilesOf("").empty());
    EXPECT_TRUE(base::CgroupMemoryFilesOf("garbage\n3:cpu:/x\n").empty());
    EXPECT_TRUE(base::CgroupMemoryFilesOf("0::relative").empty());
}

} // namespace
