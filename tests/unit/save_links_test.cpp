// A save through a symbolic link follows it only where the kernel's rule
// for sticky world-writable folders would, whether or not the kernel
// applies that rule here (fs.protected_symlinks may be 0). Each case saves
// as its user in a child process, through s/x.dat, a link to t/x.dat.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "games/database_file.h"
#include "games/database_save_text.h"
#include "tests/child_process.h"
#include "tests/scratch_directory.h"
#include "tests/unit/save_fixture.h"

namespace {

using kalmora::testing::ChildUser;
using kalmora::testing::kUnprivilegedId;
using kalmora::testing::RunInChild;
using namespace kalmora::testing::save;

constexpr uid_t kRoot = 0;
constexpr uid_t kOther = kUnprivilegedId;

struct LinkCase {
    const char* name;
    ChildUser saver;
    uid_t linkOwner;
    mode_t folderMode;
    uid_t folderOwner;
    bool dangling; // the link's target does not exist yet
    bool followed;
};

// The attack: root saves through a link another user put into /tmp.
const LinkCase kCases[] = {
    {"OthersLinkInRootsStickyFolder", ChildUser::Same, kOther, 01777, kRoot, false, false},
    {"OthersDanglingLinkInRootsStickyFolder", ChildUser::Same, kOther, 01777, kRoot, true, false},
    {"OthersLinkInAFolderNotWorldWritable", ChildUser::Same, kOther, 0755, kRoot, false, true},
    {"OthersLinkInAWorldWritableFolderNotSticky", ChildUser::Same, kOther, 0777, kRoot, true, true},
    {"LinkOfTheStickyFoldersOwner", ChildUser::Same, kOther, 01777, kOther, true, true},
    {"SaversOwnLinkInAStickyFolder", ChildUser::Same, kRoot, 01777, kRoot, false, true},
    {"UnprivilegedSaverThroughRootsLinkInRootsFolder", ChildUser::Unprivileged, kRoot, 01777, kRoot,
     false, true},
    {"UnprivilegedSaverThroughItsOwnLink", ChildUser::Unprivileged, kOther, 01777, kRoot, true,
     true},
};

class SaveLinkTest : public ::testing::TestWithParam<LinkCase> {
  protected:
    void SetUp() override {
        if (!Root()) GTEST_SKIP() << "links of other users take root to set up";
        ASSERT_TRUE(scratch_.Ok());
        ASSERT_EQ(::chmod(".", 0755), 0);
        const LinkCase& c = GetParam();
        const uid_t saver = c.saver == ChildUser::Same ? kRoot : kOther;
        // The target's folder belongs to the saver alone.
        ASSERT_EQ(::mkdir("t", 0700), 0);
        ASSERT_EQ(::chown("t", saver, saver), 0);
        if (!c.dangling) {
            WriteOld("t/x.dat");
            ASSERT_EQ(::chown("t/x.dat", saver, saver), 0);
        }
        ASSERT_EQ(::mkdir("s", 0700), 0);
        ASSERT_EQ(::symlink((scratch_.Path() / "t/x.dat").c_str(), "s/x.dat"), 0);
        ASSERT_EQ(::lchown("s/x.dat", c.linkOwner, c.linkOwner), 0);
        ASSERT_EQ(::chown("s", c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(::chmod("s", c.folderMode), 0);
    }
    kalmora::testing::ScratchDirectory scratch_{"kalmora-save-links"};
};

TEST_P(SaveLinkTest, FollowsOnlyWhereTheKernelsRuleWould) {
    const LinkCase& c = GetParam();
    const auto child = RunInChild(
        [] {
            const files::ReplaceOutcome save = SaveNewList("s/x.dat");
            return games::DatabaseSaveText(save, "x.dat");
        },
        c.saver);
    ASSERT_TRUE(child.exited && child.code == 0) << child.code << " " << child.signal;
    EXPECT_EQ(Contents("s/x.dat"), "symlink");
    EXPECT_EQ(Entries("s"), 1u) << "no temporary file stays behind";
    if (c.followed) {
        EXPECT_EQ(child.output, "");
        EXPECT_EQ(Contents("t/x.dat"), "new");
        EXPECT_EQ(Entries("t"), 1u);
    } else {
        EXPECT_EQ(child.output, "Datei x.dat nicht gespeichert: fremder symbolischer Verweis.");
        EXPECT_EQ(Contents("t/x.dat"), c.dangling ? "missing" : "old");
        EXPECT_EQ(Entries("t"), c.dangling ? 0u : 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveLinkTest, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

// A link on the way to the file's folder is held to the same rule.
TEST(SaveLinkOnTheWay, AnotherUsersLinkToAFolderIsNotFollowed) {
    if (!Root()) GTEST_SKIP() << "links of other users take root to set up";
    kalmora::testing::ScratchDirectory scratch("kalmora-save-folder-link");
    ASSERT_TRUE(scratch.Ok());
    ASSERT_EQ(::mkdir("t", 0700), 0);
    ASSERT_EQ(::mkdir("s", 01777), 0);
    ASSERT_EQ(::chmod("s", 01777), 0);
    ASSERT_EQ(::symlink((scratch.Path() / "t").c_str(), "s/ordner"), 0);
    ASSERT_EQ(::lchown("s/ordner", kOther, kOther), 0);
    const files::ReplaceOutcome save = SaveNewList("s/ordner/x.dat");
    EXPECT_EQ(games::DatabaseSaveText(save, "x.dat"),
              "Datei x.dat nicht gespeichert: fremder symbolischer Verweis.");
    EXPECT_EQ(Entries("t"), 0u);
    // The saver's own link to the same folder is followed.
    ASSERT_EQ(::lchown("s/ordner", 0, 0), 0);
    EXPECT_EQ(SaveNewList("s/ordner/x.dat").result, files::FileReplace::Replaced);
    EXPECT_EQ(Contents("t/x.dat"), "new");
}

} // namespace
