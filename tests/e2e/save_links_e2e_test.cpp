// Where the real program's "Speichern" writes and what the saved file
// keeps. Run by root into a sticky world-writable folder, it follows a
// symbolic link only where the kernel's guard for such folders would: an
// unprivileged user's link there, to a root-only file or to nothing, ends
// in the box and writes nothing. A saved file keeps its access list, its
// extended attributes, and the group of a saver not in it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "games/database_file.h"
#include "tests/child_process.h"
#include "tests/e2e/kalmora_session.h"

namespace {

using namespace e2e;
using kalmora::testing::ChildUser;
using kalmora::testing::kUnprivilegedId;
using kalmora::testing::RunInChild;
namespace fs = std::filesystem;

const std::string kSave = DatabaseEntry(4);
const std::string kOld = "nur root";

class SaveFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/kalmora-e2e-links-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // The unprivileged user must reach the folders of the case.
        ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    Options InFolder() const {
        Options options = Kalmora();
        options.workingDirectory = dir_;
        return options;
    }
    std::string dir_;
};

struct LinkedSave {
    const char* name;
    mode_t folderMode; // of s, root's folder the link is in
    bool othersLink;   // made by the unprivileged user, else by root
    bool targetExists; // t/ziel, in root's folder that only root may enter
    const char* saved; // the name typed into the dialog
    bool followed;     // the list goes to t/ziel; otherwise the box
};

const LinkedSave kLinks[] = {
    {"AnotherUsersLinkToARootOnlyFile", 01777, true, true, "s/games.dat", false},
    {"AnotherUsersDanglingLink", 01777, true, false, "s/games.dat", false},
    {"AnotherUsersLinkToTheFolder", 01777, true, true, "s/ordner/ziel", false},
    {"TheSaversOwnLink", 01777, false, true, "s/games.dat", true},
    {"AnotherUsersLinkInAFolderNotSticky", 0777, true, false, "s/games.dat", true},
};

class SaveThroughLinkTest : public SaveFolderTest,
                            public ::testing::WithParamInterface<LinkedSave> {};

TEST_P(SaveThroughLinkTest, FollowsOnlyWhereTheKernelsGuardWould) {
    const LinkedSave& c = GetParam();
    if (c.othersLink && ::geteuid() != 0) GTEST_SKIP() << "another user's link takes root";
    ASSERT_EQ(::mkdir((dir_ + "/t").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((dir_ + "/s").c_str(), 0755), 0);
    ASSERT_EQ(::chmod((dir_ + "/s").c_str(), c.folderMode), 0);
    const std::string target = dir_ + "/t/ziel";
    if (c.targetExists) std::ofstream(target, std::ios::binary) << kOld;
    const auto makeLinks = [&] {
        const bool made = ::symlink(target.c_str(), (dir_ + "/s/games.dat").c_str()) == 0 &&
                          ::symlink((dir_ + "/t").c_str(), (dir_ + "/s/ordner").c_str()) == 0;
        return std::string(made ? "" : "no link");
    };
    if (c.othersLink) {
        const auto child = RunInChild(makeLinks, ChildUser::Unprivileged);
        ASSERT_TRUE(child.exited && child.code == 0 && child.output.empty()) << child.output;
    } else {
        ASSERT_EQ(makeLinks(), "");
    }
    struct stat link {};
    ASSERT_EQ(::lstat((dir_ + "/s/games.dat").c_str(), &link), 0);
    ASSERT_EQ(link.st_uid, c.othersLink ? kUnprivilegedId : ::geteuid());

    PtyTerminal term(InFolder());
    ASSERT_TRUE(IsUp(term));
    ASSERT_TRUE(EnterGame(term, "Eigene Partie"));
    ASSERT_TRUE(ChooseFile(term, kSave, "Daten speichern", c.saved));
    term.WaitForSilence();
    if (c.followed) {
        EXPECT_EQ(term.ScreenText().find("nicht gespeichert"), std::string::npos)
            << term.ScreenText();
        EXPECT_EQ(FileBytes(target).size(), games::kGameRecordSize);
        EXPECT_TRUE(fs::is_symlink(dir_ + "/s/games.dat"));
    } else {
        EXPECT_TRUE(term.WaitForText("nicht gespeichert:")) << term.ScreenText();
        EXPECT_TRUE(term.WaitForText("fremder symbolischer")) << term.ScreenText();
        EXPECT_EQ(FileBytes(target), c.targetExists ? kOld : "");
        EXPECT_EQ(fs::exists(target), c.targetExists);
        std::vector<std::string> inTarget;
        for (const auto& entry : fs::directory_iterator(dir_ + "/t"))
            inTarget.push_back(entry.path().filename().string());
        EXPECT_EQ(inTarget,
                  c.targetExists ? std::vector<std::string>{"ziel"} : std::vector<std::string>{});
        term.SendBytes(keys::kEnter);
        EXPECT_TRUE(Gone(term, "nicht gespeichert"));
    }
    term.SendBytes(ExitKeys());
    EXPECT_TRUE(EndsCleanly(term));
}

INSTANTIATE_TEST_SUITE_P(Links, SaveThroughLinkTest, ::testing::ValuesIn(kLinks),
                         [](const auto& param) { return std::string(param.param.name); });

// An attribute's value; empty when the file has none.
std::string Attribute(const std::string& path, const char* name) {
    std::string value(4096, '\0');
    const ssize_t size = ::getxattr(path.c_str(), name, value.data(), value.size());
    value.resize(size < 0 ? 0 : static_cast<std::size_t>(size));
    return value;
}

TEST_F(SaveFolderTest, AFileKeepsItsAccessListAndItsAttributes) {
    const std::string file = dir_ + "/ziel.dat";
    std::ofstream(file, std::ios::binary) << kOld;
    ASSERT_EQ(std::system(("setfacl -m u:1001:rw " + file).c_str()), 0)
        << "setfacl is missing (scripts/install-deps.sh)";
    ASSERT_EQ(::setxattr(file.c_str(), "user.note", "Turnier", 7, 0), 0);
    const std::string acl = Attribute(file, "system.posix_acl_access");
    ASSERT_FALSE(acl.empty());

    PtyTerminal term(InFolder());
    ASSERT_TRUE(IsUp(term));
    ASSERT_TRUE(EnterGame(term, "Eigene Partie"));
    ASSERT_TRUE(ChooseFile(term, kSave, "Daten speichern", "ziel.dat"));
    ASSERT_TRUE(term.WaitFor([&] { return FileBytes(file).size() == games::kGameRecordSize; }))
        << term.ScreenText();
    term.SendBytes(ExitKeys());
    EXPECT_TRUE(EndsCleanly(term));
    EXPECT_EQ(Attribute(file, "system.posix_acl_access"), acl);
    EXPECT_EQ(Attribute(file, "user.note"), "Turnier");
}

TEST_F(SaveFolderTest, AFileKeepsTheGroupOfASaverNotInIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "a file of a group the saver is not in takes root";
    constexpr gid_t kOtherGroup = 1002;
    const std::string folder = dir_ + "/d";
    const std::string file = folder + "/ziel.dat";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(::chown(folder.c_str(), kUnprivilegedId, kUnprivilegedId), 0);
    std::ofstream(file, std::ios::binary) << kOld;
    ASSERT_EQ(::chown(file.c_str(), kUnprivilegedId, kOtherGroup), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0664), 0);

    // The program is run by the unprivileged user, in a child of its own.
    const auto child = RunInChild(
        [&] {
            Options options = Kalmora();
            options.workingDirectory = folder;
            PtyTerminal term(options);
            ::testing::AssertionResult ok = IsUp(term);
            if (ok) ok = EnterGame(term, "Eigene Partie");
            if (ok) ok = ChooseFile(term, kSave, "Daten speichern", "ziel.dat");
            if (ok &&
                !term.WaitFor([&] { return FileBytes(file).size() == games::kGameRecordSize; }))
                ok = ::testing::AssertionFailure() << "not saved:\n" << term.ScreenText();
            if (!ok) return std::string(ok.message());
            term.SendBytes(ExitKeys());
            ok = EndsCleanly(term);
            return ok ? std::string() : std::string(ok.message());
        },
        ChildUser::Unprivileged);
    ASSERT_TRUE(child.exited && child.code == 0) << child.code;
    EXPECT_EQ(child.output, "");
    struct stat saved {};
    ASSERT_EQ(::stat(file.c_str(), &saved), 0);
    EXPECT_EQ(saved.st_gid, kOtherGroup);
    EXPECT_EQ(saved.st_uid, kUnprivilegedId);
    EXPECT_EQ(saved.st_mode & 07777, 0664u);
}

} // namespace
