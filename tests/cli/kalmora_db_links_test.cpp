// Every file kalmora-db writes follows a symbolic link only where the
// kernel's rule for sticky world-writable folders would: run as root, it
// never writes through another user's link in /tmp, dangling or not, and
// says so in one line.
#include "scratch_directory.h"
#include "tool_run.h"

#include "games/database_file.h"
#include "tests/write_games.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace kalmora::testing;

const std::string kData = KALMORA_DATA_DIR;
constexpr uid_t kOther = 65534;
const std::string kRefused =
    ": another user's symbolic link in a sticky world-writable folder, not followed";
const std::string kGame = "[Event \"Open\"]\n[White \"A\"]\n[Black \"B\"]\n[Result \"1-0\"]\n\n"
                          "1. e4 e5 2. Nf3 1-0\n";

struct LinkedWrite {
    const char* name;
    std::vector<std::string> args;
    bool targetExists; // t/out is there before
    std::string error; // the one line on the error output
};

// s is root's sticky world-writable folder; s/out is the other user's
// link to t/out, s/folder the other user's link to t.
const LinkedWrite kWrites[] = {
    {"ExportOverAFile", {"export", "x.dat", "-o", "s/out"}, true, "s/out" + kRefused},
    {"ExportToADanglingLink", {"export", "x.dat", "-o", "s/out"}, false, "s/out" + kRefused},
    {"OpeningsToADanglingLink",
     {"openings", "Span", "-o", "s/out", "--texts-dir", kData},
     false,
     "s/out" + kRefused},
    {"ImportDatabaseOverAFile",
     {"import", "in.pgn", "s/out", "--force", "--games-dir", "g"},
     true,
     "s/out: cannot be created (" + kRefused.substr(2) + "); nothing imported"},
    {"ImportGameFilesThroughAFolderLink",
     {"import", "in.pgn", "y.dat", "--games-dir", "s/folder"},
     false,
     "s/folder/a-b.txt" + kRefused},
};

class KalmoraDbLinkTest : public ::testing::TestWithParam<LinkedWrite> {
  protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "links of other users take root to set up";
        ASSERT_TRUE(dir_.Ok());
        ASSERT_EQ(WriteGames("x.dat", std::vector<games::TGameRecord>(2)),
                  files::FileReplace::Replaced);
        ScratchDirectory::Write("in.pgn", kGame);
        fs::create_directory("g");
        ASSERT_EQ(::mkdir("t", 0700), 0);
        if (GetParam().targetExists) ScratchDirectory::Write("t/out", "alt");
        ASSERT_EQ(::mkdir("s", 0755), 0);
        ASSERT_EQ(::chmod("s", 01777), 0);
        for (const char* link : {"out", "folder"}) {
            const std::string from = std::string("s/") + link;
            const std::string to = std::string(link) == "out" ? "t/out" : "t";
            ASSERT_EQ(::symlink((dir_.Path() / to).c_str(), from.c_str()), 0);
            ASSERT_EQ(::lchown(from.c_str(), kOther, kOther), 0);
        }
    }
    ScratchDirectory dir_{"kalmora-db-links"};
};

TEST_P(KalmoraDbLinkTest, RefusesInOneLineAndLeavesTheTargetAlone) {
    const LinkedWrite& w = GetParam();
    const ToolRun run = RunKalmoraDb(w.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kalmora-db: " + w.error + "\n");
    if (w.targetExists) {
        EXPECT_EQ(ReadFileBytes("t/out"), "alt");
    }
    std::size_t inTarget = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("t"))
        ++inTarget;
    EXPECT_EQ(inTarget, w.targetExists ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Writes, KalmoraDbLinkTest, ::testing::ValuesIn(kWrites),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(KalmoraDbLinks, ALinkTheRuleAllowsIsFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "links of other users take root to set up";
    ScratchDirectory dir("kalmora-db-link-allowed");
    ASSERT_TRUE(dir.Ok());
    ScratchDirectory::Write("in.pgn", kGame);
    ASSERT_EQ(::mkdir("t", 0700), 0);
    // The other user's link in the other user's own sticky folder.
    ASSERT_EQ(::mkdir("s", 01777), 0);
    ASSERT_EQ(::chown("s", kOther, kOther), 0);
    ASSERT_EQ(::symlink((dir.Path() / "t/out.dat").c_str(), "s/out.dat"), 0);
    ASSERT_EQ(::lchown("s/out.dat", kOther, kOther), 0);
    const ToolRun run = RunKalmoraDb({"import", "in.pgn", "s/out.dat", "--force"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFileBytes("t/out.dat").size(), games::kGameRecordSize);
    EXPECT_TRUE(fs::is_symlink("s/out.dat"));
}

} // namespace
