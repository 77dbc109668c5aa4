// A save keeps what the file is besides its bytes: its access control list,
// its extended attributes and its group. The new file gets them, or, where
// the saver cannot give them to a new file, the old file is written in
// place. Set up and looked at with setfacl/getfacl and getfattr (Debian's
// acl and attr), the save run in a child as its user.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/child_process.h"
#include "tests/scratch_directory.h"
#include "tests/unit/save_fixture.h"

namespace {

using kalmora::testing::ChildUser;
using kalmora::testing::kUnprivilegedId;
using kalmora::testing::RunInChild;
using namespace kalmora::testing::save;

constexpr gid_t kOtherGroup = 1002;

// What a command printed; empty when it failed.
std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return out;
    char buffer[512];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    return ::pclose(pipe) == 0 ? out : std::string();
}

bool Shell(const std::string& command) {
    return std::system(("{ " + command + "; } >/dev/null 2>&1").c_str()) == 0;
}

// Every attribute of every namespace the test (root) sees, and the list as
// getfacl shows it.
std::string Attributes(const char* path) {
    return Output(std::string("getfattr --absolute-names -d -m - -e hex ") + path +
                  " | tail -n +2") +
           Output(std::string("getfacl -n --omit-header ") + path);
}

struct AttributeCase {
    const char* name;
    ChildUser saver;
    const char* setUp; // shell commands in the scratch folder, as root
    bool inPlace;
};

const AttributeCase kCases[] = {
    {"AclAndUserAttributeOfRootsFile", ChildUser::Same,
     "setfacl -m u:1001:rw d/x.dat && setfattr -n user.note -v Turnier d/x.dat", false},
    {"AclAndUserAttributeOfTheSaversOwnFile", ChildUser::Unprivileged,
     "chown 65534:65534 d/x.dat && setfacl -m u:1001:rw,g:1002:r d/x.dat && "
     "setfattr -n user.note -v Turnier d/x.dat",
     false},
    {"AclOfAFileWithASecondName", ChildUser::Same,
     "setfacl -m u:1001:rw d/x.dat && ln d/x.dat d/y.dat", true},
    {"AnAttributeOnlyRootMaySet", ChildUser::Unprivileged,
     "chown 65534:65534 d/x.dat && setfattr -n security.kalmora -v 1 d/x.dat", true},
    {"AFolderAclTheFileDidNotHave", ChildUser::Same, "setfacl -d -m u:1001:r d", false},
    {"AGroupTheSaverIsNotIn", ChildUser::Unprivileged,
     "chown 65534:1002 d/x.dat && chmod 664 d/x.dat", true},
};

class SaveAttributeTest : public ::testing::TestWithParam<AttributeCase> {
  protected:
    void SetUp() override {
        if (!Root()) GTEST_SKIP() << "other users' ACL entries and groups take root to set up";
        if (!Shell("command -v setfacl && command -v getfattr"))
            GTEST_SKIP() << "setfacl and getfattr are not installed (scripts/install-deps.sh)";
        ASSERT_TRUE(scratch_.Ok());
        ASSERT_EQ(::chmod(".", 0755), 0);
        ASSERT_EQ(::mkdir("d", 0755), 0);
        ASSERT_EQ(::chown("d", kUnprivilegedId, kUnprivilegedId), 0);
        WriteOld("d/x.dat");
    }
    kalmora::testing::ScratchDirectory scratch_{"kalmora-save-attributes"};
};

TEST_P(SaveAttributeTest, TheNewFileIsWhatTheOldOneWas) {
    const AttributeCase& c = GetParam();
    ASSERT_TRUE(Shell(c.setUp)) << c.setUp;
    struct stat before {};
    ASSERT_EQ(::stat("d/x.dat", &before), 0);
    const std::string attributes = Attributes("d/x.dat");
    ASSERT_NE(attributes, "");
    const auto child = RunInChild(
        [] { return std::to_string(static_cast<int>(SaveNewList("d/x.dat").result)); }, c.saver);
    ASSERT_TRUE(child.exited && child.code == 0) << child.code << " " << child.signal;
    EXPECT_EQ(child.output, std::to_string(static_cast<int>(files::FileReplace::Replaced)));
    EXPECT_EQ(Contents("d/x.dat"), "new");
    struct stat after {};
    ASSERT_EQ(::stat("d/x.dat", &after), 0);
    EXPECT_EQ(after.st_ino == before.st_ino, c.inPlace);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(Attributes("d/x.dat"), attributes);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveAttributeTest, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
