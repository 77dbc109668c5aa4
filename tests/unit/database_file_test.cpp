#include "games/database_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "scratch_directory.h"
#include "tests/child_process.h"
#include "tests/memory_file.h"
#include "tests/write_games.h"

namespace {

using files::FileReplace;
using games::DatabaseProblem;
using games::kGameRecordSize;
using games::TGameRecord;

std::vector<TGameRecord> Games(int n) {
    std::vector<TGameRecord> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        out[static_cast<std::size_t>(i)].Event = "Partie " + std::to_string(i + 1);
        out[static_cast<std::size_t>(i)].WhiteName = "M\x81ller";
    }
    return out;
}

// The records of a file image, read as the program reads a file.
games::DatabaseRead ReadImage(std::span<const std::uint8_t> bytes) {
    return games::ReadDatabaseFile(kalmora::testing::MemoryFile(bytes));
}

std::string Slurp(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DatabaseImage, ThreeGamesAre648BytesAndReadBackEqual) {
    const auto bytes = games::EncodeDatabase(Games(3));
    ASSERT_EQ(bytes.size(), 648u);
    const auto read = ReadImage(bytes);
    ASSERT_EQ(read.problem, DatabaseProblem::None);
    ASSERT_EQ(read.records.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(games::SameTextFields(read.records[i], Games(3)[i]));
        EXPECT_EQ(read.records[i].Number, static_cast<std::int16_t>(i + 1));
    }
}

TEST(DatabaseImage, LinkAndReservedBytesAreIgnoredAndWrittenAsZero) {
    auto bytes = games::EncodeDatabase(Games(2));
    for (std::size_t at : {209u, 212u, 213u, 214u, 215u})
        EXPECT_EQ(bytes[at], 0) << at;
    EXPECT_EQ(bytes[216 + 210], 2);
    for (std::size_t at : {209u, 212u, 213u, 214u, 215u, 210u})
        bytes[at] = 0xEE;
    const auto read = ReadImage(bytes);
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_EQ(read.records[0].Number, 1);
    EXPECT_EQ(games::EncodeDatabase(read.records), games::EncodeDatabase(Games(2)));
}

TEST(DatabaseImage, OversizeLengthByteIsCutToTheCapacity) {
    auto bytes = games::EncodeDatabase(Games(1));
    bytes[130] = 200; // WhiteRating holds 4
    bytes[166] = 43;  // GameFile holds 42
    const auto read = ReadImage(bytes);
    ASSERT_EQ(read.records.size(), 1u);
    EXPECT_EQ(read.records[0].WhiteRating.Length(), 4u);
    EXPECT_EQ(read.records[0].GameFile.Length(), 42u);
}

struct SizeCase {
    const char* name;
    std::size_t bytes;
    DatabaseProblem problem;
};

class DatabaseSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(DatabaseSize, IsCheckedBeforeAnythingIsRead) {
    const std::vector<std::uint8_t> bytes(GetParam().bytes, 0);
    const auto read = ReadImage(bytes);
    EXPECT_EQ(read.problem, GetParam().problem);
    if (read.problem != DatabaseProblem::None) {
        EXPECT_TRUE(read.records.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DatabaseSize,
    ::testing::Values(SizeCase{"empty", 0, DatabaseProblem::None},
                      SizeCase{"one_byte", 1, DatabaseProblem::BadLength},
                      SizeCase{"one_record_and_a_byte", 217, DatabaseProblem::BadLength},
                      SizeCase{"most_records", 32767 * kGameRecordSize, DatabaseProblem::None},
                      SizeCase{"one_record_too_many", 32768 * kGameRecordSize,
                               DatabaseProblem::TooManyGames}),
    [](const auto& param) { return std::string(param.param.name); });

class DatabaseFileOnDisk : public ::testing::Test {
  protected:
    kalmora::testing::ScratchDirectory scratch_{"kalmora-db-file"};
    void SetUp() override { ASSERT_TRUE(scratch_.Ok()); }
    static std::size_t EntryCount() {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("."),
                                                      std::filesystem::directory_iterator()));
    }
};

TEST_F(DatabaseFileOnDisk, WriteThenReadGivesTheSameGames) {
    ASSERT_EQ(kalmora::testing::WriteGames("drei.dat", Games(3)), FileReplace::Replaced);
    EXPECT_EQ(std::filesystem::file_size("drei.dat"), 648u);
    const auto read = games::ReadDatabaseFile("drei.dat");
    ASSERT_EQ(read.problem, DatabaseProblem::None);
    EXPECT_EQ(read.records.size(), 3u);
    ASSERT_EQ(kalmora::testing::WriteGames("drei.dat", {}), FileReplace::Replaced);
    EXPECT_EQ(std::filesystem::file_size("drei.dat"), 0u);
    EXPECT_EQ(EntryCount(), 1u); // no temporary file left behind
}

// Another program writes the file in place while it is loaded: what was
// read is neither the old file nor the new one, so nothing of it is taken.
TEST_F(DatabaseFileOnDisk, AFileThatChangesWhileItIsReadIsRefused) {
    constexpr std::size_t kGames = 130; // more than one piece of reading
    const struct {
        const char* name;
        std::uintmax_t sizeAfterFirstRecord;
    } cases[] = {{"truncated", 0},
                 {"shrunk", 70 * kGameRecordSize},
                 {"grown", (kGames + 1) * kGameRecordSize}};
    for (const auto& c : cases) {
        ASSERT_EQ(kalmora::testing::WriteGames("x.dat", Games(kGames)), FileReplace::Replaced);
        std::size_t taken = 0;
        const DatabaseProblem problem = games::ReadGameRecords("x.dat", [&](const TGameRecord&) {
            if (++taken == 1) std::filesystem::resize_file("x.dat", c.sizeAfterFirstRecord);
            return true;
        });
        EXPECT_EQ(problem, DatabaseProblem::ReadFailed) << c.name << ", " << taken << " taken";
    }
}

TEST_F(DatabaseFileOnDisk, WhatIsNoRegularFileCannotBeOpened) {
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    std::filesystem::create_directory("ordner");
    for (const char* name : {"fehlt.dat", "fifo", "ordner", "/dev/null"})
        EXPECT_EQ(games::ReadDatabaseFile(name).problem, DatabaseProblem::CannotOpen) << name;
    EXPECT_EQ(kalmora::testing::WriteGames("ordner", Games(1)), FileReplace::CannotCreate);
    EXPECT_EQ(kalmora::testing::WriteGames("fifo", Games(1)), FileReplace::CannotCreate);
    EXPECT_EQ(kalmora::testing::WriteGames("kein/ordner.dat", Games(1)), FileReplace::CannotCreate);
}

TEST_F(DatabaseFileOnDisk, AWriteProtectedFileLoadsAndIsNotReplaced) {
    ASSERT_EQ(kalmora::testing::WriteGames("fest.dat", Games(2)), FileReplace::Replaced);
    ::chmod("fest.dat", 0444);
    EXPECT_EQ(games::ReadDatabaseFile("fest.dat").records.size(), 2u);
    // Root passes every access check: saved by the file's unprivileged owner,
    // in a folder of theirs.
    if (::geteuid() == 0) {
        ASSERT_EQ(
            ::chown(".", kalmora::testing::kUnprivilegedId, kalmora::testing::kUnprivilegedId), 0);
        ASSERT_EQ(::chown("fest.dat", kalmora::testing::kUnprivilegedId,
                          kalmora::testing::kUnprivilegedId),
                  0);
    }
    const auto child = kalmora::testing::RunInChild(
        [] {
            const auto result = kalmora::testing::WriteGames("fest.dat", Games(1));
            return std::to_string(static_cast<int>(result));
        },
        kalmora::testing::ChildUser::Unprivileged);
    EXPECT_EQ(child.output, std::to_string(static_cast<int>(FileReplace::CannotCreate)));
    EXPECT_EQ(std::filesystem::file_size("fest.dat"), 432u);
}

TEST_F(DatabaseFileOnDisk, ASymbolicLinkKeepsPointingAtItsTarget) {
    std::filesystem::create_directory("ziel");
    ASSERT_EQ(kalmora::testing::WriteGames("ziel/echt.dat", Games(1)), FileReplace::Replaced);
    ::chmod("ziel/echt.dat", 0640);
    std::filesystem::create_symlink("ziel/echt.dat", "link.dat");
    ASSERT_EQ(kalmora::testing::WriteGames("link.dat", Games(3)), FileReplace::Replaced);
    EXPECT_TRUE(std::filesystem::is_symlink("link.dat"));
    EXPECT_EQ(std::filesystem::file_size("ziel/echt.dat"), 648u);
    struct stat st {};
    ASSERT_EQ(::stat("ziel/echt.dat", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(DatabaseFileOnDisk, AFileSizeLimitLeavesTheOldFileAndNoTemporary) {
    ASSERT_EQ(kalmora::testing::WriteGames("alt.dat", Games(2)), FileReplace::Replaced);
    const std::string before = Slurp("alt.dat");
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 1000; // less than the 100 games below
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const FileReplace result = kalmora::testing::WriteGames("alt.dat", Games(100));
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(result, FileReplace::WriteFailed);
    EXPECT_EQ(Slurp("alt.dat"), before);
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(DatabaseFileOnDisk, AThousandLoadsAndSavesLeaveNoDescriptorOpen) {
    const int probeBefore = ::open(".", O_RDONLY);
    ::close(probeBefore);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(kalmora::testing::WriteGames("viel.dat", Games(2)), FileReplace::Replaced);
        ASSERT_EQ(games::ReadDatabaseFile("viel.dat").records.size(), 2u);
        (void)games::ReadDatabaseFile("fehlt.dat");
    }
    const int probeAfter = ::open(".", O_RDONLY);
    ::close(probeAfter);
    EXPECT_EQ(probeAfter, probeBefore); // the lowest free descriptor is the same
}

TEST(DatabaseMessages, NameTheFileAndTheProblemInGerman) {
    EXPECT_EQ(games::DatabaseProblemText(DatabaseProblem::BadLength, "beispiel.dat"),
              "Datei beispiel.dat: L\x84nge ist kein Vielfaches von 216 Bytes.");
    EXPECT_EQ(games::DatabaseProblemText(DatabaseProblem::TooManyGames, "x.dat"),
              "Datei x.dat: mehr als 32767 Partien.");
    EXPECT_TRUE(games::DatabaseProblemText(DatabaseProblem::CannotOpen, "x.dat").empty());
}

} // namespace
