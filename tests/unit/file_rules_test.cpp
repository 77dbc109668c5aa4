// Which file a name given by a person means, and which files open at all:
// one rule for the text windows, the database and kalmora-db.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "files/file_descriptor.h"
#include "tests/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using kalmora::testing::ScratchDirectory;

TEST(FindFile, ExactNameThenTheFirstRegularCaseVariant) {
    ScratchDirectory dir("kalmora-find-file");
    ASSERT_TRUE(dir.Ok());
    // A folder that differs only in case stands before the file in sorted
    // order; the person still means the file.
    fs::create_directory("PARTIE.TXT");
    ScratchDirectory::Write("partie.txt", "x");
    struct Case {
        const char* asked;
        const char* found;
    };
    const Case cases[] = {
        {"partie.txt", "partie.txt"},
        {"Partie.txt", "partie.txt"},
        {"PARTIE.TXT", "partie.txt"}, // the exact name is a folder
        {"Partie.tx", "Partie.tx"},   // nothing matches: the name itself
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files::FindFile({}, c.asked), fs::path(c.found)) << c.asked;
        EXPECT_EQ(files::FindFile(dir.Path(), c.asked), dir.Path() / c.found) << c.asked;
    }
    // Names with a folder in them are taken as they are.
    EXPECT_EQ(files::FindFile({}, "./Partie.txt"), fs::path("./Partie.txt"));
}

TEST(OpenRegularFile, RefusesWhatIsNoRegularFileWithoutWaiting) {
    ScratchDirectory dir("kalmora-open-file");
    ASSERT_TRUE(dir.Ok());
    ScratchDirectory::Write("file", "x");
    fs::create_directory("folder");
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    int error = 0;
    EXPECT_TRUE(files::OpenRegularFile("file", &error).Valid());
    EXPECT_EQ(error, 0);
    for (const char* name : {"folder", "fifo", "/dev/null"}) {
        EXPECT_FALSE(files::OpenRegularFile(name, &error).Valid()) << name;
        EXPECT_EQ(error, files::kNotRegularFile) << name;
    }
    EXPECT_FALSE(files::OpenRegularFile("missing", &error).Valid());
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(files::ErrorText(files::kNotRegularFile), "not a regular file");
}

} // namespace
