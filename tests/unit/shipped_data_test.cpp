#include "files/shipped_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

// The shipped texts beside a program: the installed folder at its place
// from the program's folder, else the build's link, else none.
TEST(ShippedDataFolder, TheInstalledFolderThenTheBuildsLinkThenNone) {
    kalmora::testing::ScratchDirectory scratch("kalmora-shipped");
    ASSERT_TRUE(scratch.Ok());
    const fs::path games = scratch.Path() / "prefix" / "games";
    fs::create_directories(games);
    const fs::path program = games / "kalmora";
    std::ofstream(program) << "";
    EXPECT_EQ(files::ShippedDataFolderOf(program), fs::path());

    fs::create_directory(games / KALMORA_BUILD_DATA_LINK);
    EXPECT_EQ(files::ShippedDataFolderOf(program), games / KALMORA_BUILD_DATA_LINK);

    const fs::path installed = (games / KALMORA_DATA_FROM_PROGRAM).lexically_normal();
    fs::create_directories(installed);
    EXPECT_EQ(files::ShippedDataFolderOf(program), installed);

    // A file of the name is no folder of texts.
    fs::remove_all(installed);
    fs::remove_all(games / KALMORA_BUILD_DATA_LINK);
    std::ofstream(installed) << "";
    EXPECT_EQ(files::ShippedDataFolderOf(program), fs::path());
}

} // namespace
