// Saving the games list over what a person may really have at a file's
// place: folders they may not write, hard and symbolic links, long names,
// other users' files, full disks and saves that are killed. Each case runs
// its save in a child process, as the unprivileged user where it matters,
// and reports what the file is afterwards.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "files/safe_file.h"
#include "games/database_file.h"
#include "games/database_save_text.h"
#include "games/game_list.h"
#include "tests/child_process.h"
#include "tests/scratch_directory.h"
#include "tests/unit/save_fixture.h"
#include "tests/write_games.h"

namespace {

using files::FileReplace;
using kalmora::testing::ChildUser;
using kalmora::testing::kUnprivilegedId;
using kalmora::testing::RunInChild;
using namespace kalmora::testing::save;

// Gives a path to the unprivileged user (when the test is root; otherwise
// the test's own files are the unprivileged user's already).
void Own(const char* path) {
    if (Root()) {
        ASSERT_EQ(::lchown(path, kUnprivilegedId, kUnprivilegedId), 0) << path;
    }
}

struct stat Stat(const char* path) {
    struct stat st {};
    ::lstat(path, &st);
    return st;
}

// What the child saw: the save's outcome and the file afterwards.
using Report = std::map<std::string, std::string>;

Report Parse(const std::string& text) {
    Report report;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) report[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return report;
}

// Saves three games to d/<file> and reports on it; runs in the child.
std::string SaveAndReport(const std::string& file, ino_t inodeBefore) {
    const std::string path = "d/" + file;
    const files::ReplaceOutcome save = SaveNewList(path);
    const struct stat st = Stat(path.c_str());
    std::ostringstream out;
    out << "result=" << static_cast<int>(save.result) << "\n"
        << "box=" << games::DatabaseSaveText(save, file) << "\n"
        << "contents=" << Contents(path) << "\n"
        << "inplace=" << (inodeBefore != 0 && st.st_ino == inodeBefore) << "\n"
        << "links=" << st.st_nlink << "\n"
        << "owner=" << st.st_uid << ":" << st.st_gid << "\n"
        << "mode=" << std::oct << (st.st_mode & 07777) << std::dec << "\n"
        << "entries=" << Entries("d") << "\n";
    return out.str();
}

struct SaveCase {
    const char* name;
    const char* file;
    ChildUser user;
    bool needsRoot;    // the setting up takes root
    void (*prepare)(); // in the test, before the child
    bool (*inChild)(); // in the child before the save; false: not possible
    FileReplace result;
    const char* box;      // a part of the box's text; "" for no box
    const char* contents; // "new", "old", "missing", "symlink"
    bool inPlace;         // the same file (inode) holds the new list
    std::size_t entries;  // names in the folder afterwards
};

const std::string kLongName(250, 'n');
const std::string kLongestName(255, 'l');
const std::string kTooLongName(256, 'z');

const SaveCase kCases[] = {
    {"NewFile", "neu.dat", ChildUser::Unprivileged, false, [] {}, nullptr, FileReplace::Replaced,
     "", "new", false, 1},
    {"ReadOnlyFolderWritableFile", "x.dat", ChildUser::Unprivileged, false,
     [] {
         WriteOld("d/x.dat");
         Own("d/x.dat");
         ::chmod("d", 0555);
     },
     nullptr, FileReplace::Replaced, "", "new", true, 1},
    {"ReadOnlyFolderNoFile", "x.dat", ChildUser::Unprivileged, false, [] { ::chmod("d", 0555); },
     nullptr, FileReplace::CannotCreate, "nicht gespeichert: Ordner nicht beschreibbar.", "missing",
     false, 0},
    {"HardLink", "x.dat", ChildUser::Unprivileged, false,
     [] {
         WriteOld("d/x.dat");
         Own("d/x.dat");
         ::link("d/x.dat", "d/y.dat");
     },
     nullptr, FileReplace::Replaced, "", "new", true, 2},
    {"Name250Bytes", kLongName.c_str(), ChildUser::Unprivileged, false,
     [] {
         WriteOld(("d/" + kLongName).c_str());
         Own(("d/" + kLongName).c_str());
     },
     nullptr, FileReplace::Replaced, "", "new", false, 1},
    {"Name255Bytes", kLongestName.c_str(), ChildUser::Unprivileged, false, [] {}, nullptr,
     FileReplace::Replaced, "", "new", false, 1},
    {"Name256Bytes", kTooLongName.c_str(), ChildUser::Unprivileged, false, [] {}, nullptr,
     FileReplace::CannotCreate, "nicht gespeichert: Name zu lang.", "missing", false, 0},
    {"OwnerAndModeKept", "x.dat", ChildUser::Same, true,
     [] {
         WriteOld("d/x.dat");
         Own("d/x.dat");
         ::chmod("d/x.dat", 0640);
     },
     nullptr, FileReplace::Replaced, "", "new", false, 1},
    {"SymbolicLinkLoop", "x.dat", ChildUser::Unprivileged, false,
     [] {
         ::symlink("y.dat", "d/x.dat");
         ::symlink("x.dat", "d/y.dat");
         Own("d/x.dat");
         Own("d/y.dat");
     },
     nullptr, FileReplace::CannotCreate, "nicht gespeichert: symbolische Verweise im Kreis.",
     "symlink", false, 2},
    {"StickyFolderOtherUsersWritableFile", "x.dat", ChildUser::Unprivileged, true,
     [] {
         ::chown("d", 0, 0);
         ::chmod("d", 01777);
         WriteOld("d/x.dat");
         ::chmod("d/x.dat", 0666);
     },
     nullptr, FileReplace::Replaced, "", "new", true, 1},
    {"WriteProtectedFile", "x.dat", ChildUser::Unprivileged, false,
     [] {
         WriteOld("d/x.dat");
         Own("d/x.dat");
         ::chmod("d/x.dat", 0444);
     },
     nullptr, FileReplace::CannotCreate, "x.dat nicht gespeichert: schreibgesch\x81tzt.", "old",
     false, 1},
    {"NotARegularFile", "x.dat", ChildUser::Unprivileged, false, [] { ::mkdir("d/x.dat", 0755); },
     nullptr, FileReplace::CannotCreate, "nicht gespeichert: keine normale Datei.", "other", false,
     1},
    {"FileSizeLimit", "x.dat", ChildUser::Unprivileged, false,
     [] {
         WriteOld("d/x.dat");
         Own("d/x.dat");
     },
     [] {
         const rlimit small{kOldGames * games::kGameRecordSize, RLIM_INFINITY};
         return ::setrlimit(RLIMIT_FSIZE, &small) == 0;
     },
     FileReplace::WriteFailed,
     "nicht gespeichert: Dateigr\x94\xE1"
     "engrenze erreicht.",
     "old", false, 1},
    {"FileSizeLimitInPlace", "x.dat", ChildUser::Unprivileged, false,
     [] {
         WriteOld("d/x.dat");
         Own("d/x.dat");
         ::chmod("d", 0555);
     },
     [] {
         const rlimit small{kOldGames * games::kGameRecordSize, RLIM_INFINITY};
         return ::setrlimit(RLIMIT_FSIZE, &small) == 0;
     },
     FileReplace::WriteFailed,
     "x.dat nicht gespeichert: Dateigr\x94\xE1"
     "engrenze erreicht.",
     "old", false, 1},
    {"ReadOnlyFileSystem", "x.dat", ChildUser::Same, true, [] {},
     [] {
         // A file system of the child's own, mounted read-only over the old file.
         if (::unshare(CLONE_NEWNS) != 0 ||
             ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
             ::mount("tmpfs", "d", "tmpfs", 0, "size=64k") != 0)
             return false;
         WriteOld("d/x.dat");
         return ::mount(nullptr, "d", nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
     },
     FileReplace::CannotCreate, "nicht gespeichert: Datentr\x84ger schreibgesch\x81tzt.", "old",
     false, 1},
    {"FullDisk", "x.dat", ChildUser::Same, true, [] {},
     [] {
         // A tiny file system of the child's own, gone with it.
         if (::unshare(CLONE_NEWNS) != 0 ||
             ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
             ::mount("tmpfs", "d", "tmpfs", 0, "size=4k") != 0)
             return false;
         WriteOld("d/x.dat");
         // Fill what is left, so the new list cannot fit beside the old one.
         std::ofstream fill("d/fill", std::ios::binary);
         const std::string block(512, 'f');
         while (fill.write(block.data(), static_cast<std::streamsize>(block.size())))
             fill.flush();
         return true;
     },
     FileReplace::WriteFailed, "nicht gespeichert: Datentr\x84ger voll.", "old", false, 2},
};

class SaveCaseTest : public ::testing::TestWithParam<SaveCase> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.Ok());
        // The unprivileged user must reach the folder of the case.
        ASSERT_EQ(::chmod(".", 0755), 0);
        ASSERT_EQ(::mkdir("d", 0755), 0);
        Own("d");
    }
    void TearDown() override { ::chmod("d", 0755); }
    kalmora::testing::ScratchDirectory scratch_{"kalmora-save-case"};
};

TEST_P(SaveCaseTest, FileBytesOwnerLinksAndBoxAreAsTheyMustBe) {
    const SaveCase& c = GetParam();
    if (c.needsRoot && !Root()) GTEST_SKIP() << "setting this case up takes root";
    c.prepare();
    const struct stat before = Stat(("d/" + std::string(c.file)).c_str());
    const ino_t inode = S_ISREG(before.st_mode) ? before.st_ino : 0;
    const auto child = RunInChild(
        [&] {
            if (c.inChild && !c.inChild()) return std::string("impossible=1\n");
            return SaveAndReport(c.file, inode);
        },
        c.user);
    ASSERT_TRUE(child.exited && child.code == 0) << child.code << " " << child.signal;
    const Report report = Parse(child.output);
    if (report.contains("impossible")) GTEST_SKIP() << "no file system of its own to fill";
    EXPECT_EQ(report.at("result"), std::to_string(static_cast<int>(c.result)));
    if (*c.box) {
        EXPECT_NE(report.at("box").find(c.box), std::string::npos) << report.at("box");
    } else {
        EXPECT_EQ(report.at("box"), "");
    }
    EXPECT_EQ(report.at("contents"), c.contents);
    if (c.inPlace) {
        EXPECT_EQ(report.at("inplace"), "1");
    }
    // No temporary file stays behind.
    EXPECT_EQ(report.at("entries"), std::to_string(c.entries));
    if (std::string(c.contents) == "new" && inode != 0) {
        // Whatever way it was written, the file is what it was.
        EXPECT_EQ(report.at("owner"),
                  std::to_string(before.st_uid) + ":" + std::to_string(before.st_gid));
        std::ostringstream mode;
        mode << std::oct << (before.st_mode & 07777);
        EXPECT_EQ(report.at("mode"), mode.str());
        EXPECT_EQ(report.at("links"), std::to_string(before.st_nlink));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveCaseTest, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(SaveHardLink, EveryNameOfTheFileShowsTheNewList) {
    kalmora::testing::ScratchDirectory scratch("kalmora-save-link");
    ASSERT_TRUE(scratch.Ok());
    WriteOld("x.dat");
    ASSERT_EQ(::link("x.dat", "y.dat"), 0);
    ASSERT_EQ(kalmora::testing::WriteGames("x.dat", Records(kNewGames)), FileReplace::Replaced);
    EXPECT_EQ(Slurp("y.dat"), Image(kNewGames));
}

// A save ended by a signal while it writes leaves the old file and no
// temporary one.
class KilledSaveTest : public ::testing::TestWithParam<int> {};

TEST_P(KilledSaveTest, LeavesTheOldFileAndNoTemporary) {
    kalmora::testing::ScratchDirectory scratch("kalmora-save-killed");
    ASSERT_TRUE(scratch.Ok());
    WriteOld("x.dat");
    const int sig = GetParam();
    const auto child = RunInChild([sig] {
        std::signal(sig, SIG_DFL);
        files::ReplaceFileSafely("x.dat", [sig](files::FileSink& sink) {
            const std::string half(1000, 'h');
            sink.Write(std::span(reinterpret_cast<const std::uint8_t*>(half.data()), half.size()));
            ::raise(sig);
            return true;
        });
        return std::string("survived");
    });
    EXPECT_TRUE(child.signaled);
    EXPECT_EQ(child.signal, sig);
    EXPECT_EQ(Slurp("x.dat"), Image(kOldGames));
    EXPECT_EQ(Entries("."), 1u);
}

INSTANTIATE_TEST_SUITE_P(Signals, KilledSaveTest,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGUSR1, SIGALRM),
                         [](const auto& param) {
                             return std::string(::sigabbrev_np(param.param));
                         });

// The program's own handler of an ending signal (the one that puts the
// terminal back) still runs, after the temporary file is gone.
TEST(KilledSave, TheProgramsOwnHandlerRunsAfterTheTemporaryIsRemoved) {
    kalmora::testing::ScratchDirectory scratch("kalmora-save-handler");
    ASSERT_TRUE(scratch.Ok());
    WriteOld("x.dat");
    const auto child = RunInChild([] {
        std::signal(SIGTERM, [](int) {
            // Ends with the number of names the folder holds.
            ::_exit(static_cast<int>(Entries(".")));
        });
        files::ReplaceFileSafely("x.dat", [](files::FileSink& sink) {
            const std::string half(1000, 'h');
            sink.Write(std::span(reinterpret_cast<const std::uint8_t*>(half.data()), half.size()));
            ::raise(SIGTERM);
            return true;
        });
        return std::string("survived");
    });
    EXPECT_TRUE(child.exited);
    EXPECT_EQ(child.code, 1);
    EXPECT_EQ(Slurp("x.dat"), Image(kOldGames));
}

TEST(StaleTemporary, TheNextSaveRemovesWhatAKilledSaveOfTheSameFileLeft) {
    kalmora::testing::ScratchDirectory scratch("kalmora-save-stale");
    ASSERT_TRUE(scratch.Ok());
    // A process that has ended, and one that still runs.
    const auto dead = RunInChild([] { return std::to_string(::getpid()); });
    const long deadPid = std::stol(dead.output);
    const long livingPid = ::getppid();
    auto temporary = [](const std::string& file, long pid) {
        std::string name = files::TemporaryName(file, pid);
        name.replace(name.size() - 6, 6, "a1b2c3");
        kalmora::testing::ScratchDirectory::Write(name, "halb");
        return name;
    };
    const std::string stale = temporary("x.dat", deadPid);
    const std::string running = temporary("x.dat", livingPid);
    const std::string otherFile = temporary("y.dat", deadPid);
    ASSERT_EQ(kalmora::testing::WriteGames("x.dat", Records(kNewGames)), FileReplace::Replaced);
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(running));
    EXPECT_TRUE(std::filesystem::exists(otherFile));
    EXPECT_EQ(Entries("."), 3u);
}

TEST(TemporaryName, AlwaysFitsAndIsKnownAsTheFilesOwn) {
    for (const std::size_t length : {1u, 200u, 248u, 255u}) {
        const std::string file(length, 'a');
        const std::string name = files::TemporaryName(file, 4'194'304);
        EXPECT_LE(name.size(), 255u) << length;
        EXPECT_EQ(name.front(), '.');
        long pid = 0;
        EXPECT_TRUE(files::IsTemporaryOf(name, file, pid)) << length;
        EXPECT_EQ(pid, 4'194'304);
        // Names that share their first 200 bytes still tell their files apart.
        EXPECT_FALSE(files::IsTemporaryOf(name, file + "b", pid)) << length;
    }
}

} // namespace
