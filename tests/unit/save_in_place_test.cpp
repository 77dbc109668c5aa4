// A file written in place (here: one with a second hard link) holds its old
// contents or the whole new ones, never a part: a full disk and a file-size
// limit are found before the old contents go, and SIGTERM, SIGHUP, SIGINT
// and the other signals from outside wait until the write is done.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "files/safe_file.h"
#include "games/database_file.h"
#include "tests/child_process.h"
#include "tests/scratch_directory.h"
#include "tests/unit/save_fixture.h"

namespace {

using kalmora::testing::RunInChild;
using kalmora::testing::ScratchDirectory;
using namespace kalmora::testing::save;

std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Old contents at x.dat, which y.dat names too.
void OldFileWithSecondName(const std::string& folder) {
    WriteOld((folder + "/x.dat").c_str());
    ::link((folder + "/x.dat").c_str(), (folder + "/y.dat").c_str());
}

// Writes `contents` to the file, telling its length beforehand or not.
files::ReplaceOutcome Save(const std::string& path, const std::string& contents, bool lengthKnown) {
    const auto write = [&contents](files::FileSink& sink) { return sink.Write(Bytes(contents)); };
    return files::ReplaceFileSafely(
        path, write, lengthKnown ? std::optional<std::uint64_t>(contents.size()) : std::nullopt);
}

enum class Limit : std::uint8_t { FullDisk, FileSize };

struct LimitCase {
    const char* name;
    Limit limit;
    bool lengthKnown; // the program's saves know it; kalmora-db's export does not
    int error;
};

const LimitCase kLimits[] = {
    {"FullDiskLengthKnown", Limit::FullDisk, true, ENOSPC},
    {"FullDiskLengthUnknown", Limit::FullDisk, false, ENOSPC},
    {"FileSizeLimitLengthUnknown", Limit::FileSize, false, EFBIG},
};

class InPlaceLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(InPlaceLimitTest, IsFoundWhileTheOldContentsStillStand) {
    const LimitCase& c = GetParam();
    if (c.limit == Limit::FullDisk && !Root())
        GTEST_SKIP() << "a file system of its own takes root";
    ScratchDirectory scratch("kalmora-in-place-limit");
    ASSERT_TRUE(scratch.Ok());
    ASSERT_EQ(::mkdir("d", 0755), 0);
    const auto child = RunInChild([&c] {
        if (c.limit == Limit::FullDisk) {
            // A small file system of the child's own, gone with it.
            if (::unshare(CLONE_NEWNS) != 0 ||
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", "d", "tmpfs", 0, "size=16k") != 0)
                return std::string("impossible");
        }
        OldFileWithSecondName("d");
        if (c.limit == Limit::FullDisk) {
            std::ofstream fill("d/fill", std::ios::binary);
            const std::string block(512, 'f');
            while (fill.write(block.data(), static_cast<std::streamsize>(block.size())))
                fill.flush();
        } else {
            const rlimit small{4096, RLIM_INFINITY};
            if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return std::string("impossible");
        }
        // Larger than all the space there is.
        const files::ReplaceOutcome outcome = Save("d/x.dat", Image(100), c.lengthKnown);
        return std::to_string(static_cast<int>(outcome.result)) + " " +
               std::to_string(outcome.error) + " " + Contents("d/x.dat") + " " +
               Contents("d/y.dat");
    });
    ASSERT_TRUE(child.exited && child.code == 0) << child.code << " " << child.signal;
    if (child.output == "impossible") GTEST_SKIP() << "no file system of its own to fill";
    EXPECT_EQ(child.output, std::to_string(static_cast<int>(files::FileReplace::WriteFailed)) +
                                " " + std::to_string(c.error) + " old old");
}

INSTANTIATE_TEST_SUITE_P(Limits, InPlaceLimitTest, ::testing::ValuesIn(kLimits),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(InPlace, NewContentsOfEitherKindReplaceLongerAndShorterOnes) {
    ScratchDirectory scratch("kalmora-in-place-lengths");
    ASSERT_TRUE(scratch.Ok());
    for (const bool lengthKnown : {true, false}) {
        for (const int games : {1, 40, 0}) {
            OldFileWithSecondName(".");
            const files::ReplaceOutcome outcome = Save("x.dat", Image(games), lengthKnown);
            EXPECT_EQ(outcome.result, files::FileReplace::Replaced) << outcome.error;
            EXPECT_EQ(Slurp("y.dat"), Image(games)) << lengthKnown << " " << games;
            ::unlink("y.dat");
        }
    }
}

class HeldSignalTest : public ::testing::TestWithParam<int> {};

// The program's own handler (the one that puts the terminal back and ends
// it) runs once the file is whole.
TEST_P(HeldSignalTest, ASignalInTheMiddleActsOnceTheFileIsWhole) {
    ScratchDirectory scratch("kalmora-in-place-signal");
    ASSERT_TRUE(scratch.Ok());
    OldFileWithSecondName(".");
    const int sig = GetParam();
    const auto child = RunInChild([sig] {
        std::signal(sig, [](int) { ::_exit(Contents("y.dat") == "new" ? 10 : 11); });
        const std::string contents = Image(kNewGames);
        const std::size_t half = contents.size() / 2;
        files::ReplaceFileSafely(
            "x.dat",
            [&](files::FileSink& sink) {
                const bool first = sink.Write(Bytes(contents).first(half));
                ::raise(sig);
                return first && sink.Write(Bytes(contents).subspan(half));
            },
            contents.size());
        return std::string("survived");
    });
    EXPECT_TRUE(child.exited);
    EXPECT_EQ(child.code, 10);
}

INSTANTIATE_TEST_SUITE_P(Signals, HeldSignalTest,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGXCPU, SIGUSR1,
                                           SIGPIPE),
                         [](const auto& param) {
                             return std::string(::sigabbrev_np(param.param));
                         });

// Signals sent from outside at random moments of in-place saves, as a
// closed terminal sends them: every save ends with the old file or the
// new one, for both kinds of contents.
TEST(InPlace, SignalsAtRandomMomentsLeaveTheOldFileOrTheNew) {
    ScratchDirectory scratch("kalmora-in-place-random");
    ASSERT_TRUE(scratch.Ok());
    const std::string big = Image(1000);
    const int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
    std::mt19937 random(20'270'103);
    constexpr int kTrials = 40;
    std::chrono::microseconds saveTakes{2000};
    int seenOld = 0;
    int seenNew = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        ::unlink("y.dat");
        OldFileWithSecondName(".");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (const int sig : kSignals)
                std::signal(sig, SIG_DFL);
            ::close(ready[0]);
            [[maybe_unused]] const ssize_t n = ::write(ready[1], "r", 1);
            Save("x.dat", big, trial % 2 == 0);
            ::_exit(0);
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        const auto started = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::microseconds(
            std::uniform_int_distribution<long>(0, saveTakes.count())(random)));
        ::kill(pid, kSignals[trial % 3]);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // The delays follow what a save takes, so the signals fall before,
        // into and after the write.
        if (WIFEXITED(status))
            saveTakes = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::steady_clock::now() - started);
        else
            saveTakes = std::min(saveTakes * 3 / 2, std::chrono::microseconds(200'000));
        const std::string bytes = Slurp("y.dat");
        EXPECT_TRUE(bytes == Image(kOldGames) || bytes == big)
            << "trial " << trial << ": " << bytes.size() << " bytes";
        seenOld += bytes == Image(kOldGames);
        seenNew += bytes == big;
    }
    RecordProperty("old", seenOld);
    RecordProperty("new", seenNew);
}

} // namespace
