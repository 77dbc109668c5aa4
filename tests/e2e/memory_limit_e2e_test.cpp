// The real program under a memory limit, as `ulimit` sets one: loading and
// saving a full database and opening text windows until memory runs out
// end in the box "Nicht genug Speicher zur Ausführung", never in an abort;
// the list stays whole and the program ends through its menu with code 0.
// A larger terminal while memory is short keeps the old size, and the
// program goes on answering. Under a cgroup's limit, page cache that the
// kernel can take back leaves room, and a folder too large to list ends in
// the box, not in the kernel's kill.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "games/database_file.h"
#include "games/game_list.h"
#include "tests/e2e/kalmora_session.h"
#include "tests/e2e/test_cgroup.h"
#include "tests/under_asan.h"
#include "tests/write_games.h"

namespace {

using namespace e2e;

constexpr const char* kNoMemory = "Nicht genug Speicher";

const std::string kLoad = DatabaseEntry(3);
// "Partien" in the "~S~onstiges" menu.
const std::string kShowGames =
    keys::Alt('s') + keys::Press(keys::Key::Down) + std::string(keys::kEnter);
const std::string kSave = DatabaseEntry(4);

std::string Slurp(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program's data segment and private mappings, in bytes.
std::size_t DataSize(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmData:", 0) == 0) return std::stoul(line.substr(7)) * 1024;
    return 0;
}

class MemoryLimitTest : public ::testing::Test {
  protected:
    void SetUp() override {
#ifdef KALMORA_UNDER_ASAN
        GTEST_SKIP() << "the address sanitizer's shadow memory does not fit any limit";
#endif
        char pattern[] = "/tmp/kalmora-e2e-memory-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    // The program under `ulimit <option> <kilobytes>`, in the test's folder.
    Options Limited(const std::string& option, int kilobytes) const {
        Options options = Kalmora();
        options.argv = {"/bin/sh", "-c",
                        "ulimit " + option + " " + std::to_string(kilobytes) + " && exec " +
                            KALMORA_BINARY};
        options.workingDirectory = dir_;
        return options;
    }
    // The program in the cgroup, in the test's folder, after the shell
    // commands `before` ran there.
    Options InCgroup(const TestCgroup& cgroup, const std::string& before = "true") const {
        Options options = Kalmora();
        options.argv = {"/bin/sh", "-c",
                        cgroup.Enter() + " && " + before + " && exec " + KALMORA_BINARY};
        options.workingDirectory = dir_;
        return options;
    }
    // A database of the most games a list holds, each its own.
    void WriteFullDatabase(const std::string& name) const {
        std::vector<games::TGameRecord> records(games::kMaxGames);
        for (std::size_t i = 0; i < records.size(); ++i) {
            records[i].Event = "Partie " + std::to_string(i + 1);
            records[i].WhiteName = "Spieler " + std::to_string(i % 977);
        }
        ASSERT_EQ(kalmora::testing::WriteGames(dir_ + "/" + name, records),
                  files::FileReplace::Replaced);
    }
    // Chooses a file in the load or save dialog by typing its name.
    static void Choose(PtyTerminal& term, const std::string& command, const char* title,
                       const std::string& name) {
        term.SendBytes(command);
        ASSERT_TRUE(term.WaitForText(title)) << term.ScreenText();
        term.WaitForSilence();
        term.SendBytes(name + std::string(keys::kEnter));
        ASSERT_TRUE(Gone(term, title));
        term.WaitForSilence();
    }
    // A partien.dat of that many lines of moves.
    void WriteGamesText(int lines) const {
        std::ofstream out(dir_ + "/partien.dat", std::ios::binary);
        for (int i = 0; i < lines; ++i)
            out << "Zeile " << i << " 1.e4 e5 2.Sf3 Sc6 3.Lb5 a6 4.La4 Sf6 5.O-O Le7 6.Te1 b5\r\n";
    }
    // Opens "Partien" until the box says that memory is out.
    static void OpenWindowsUntilTheBox(PtyTerminal& term) {
        for (int window = 0; window < 400; ++window) {
            term.SendBytes(kShowGames);
            ASSERT_TRUE(term.WaitForText("partien.dat")) << term.ScreenText();
            term.WaitForSilence();
            if (term.ScreenText().find(kNoMemory) != std::string::npos) return;
        }
        FAIL() << "memory never ran out: " << term.ScreenText();
    }
    static void CloseBox(PtyTerminal& term) {
        term.SendBytes(keys::kEnter);
        ASSERT_TRUE(Gone(term, kNoMemory));
        term.WaitForSilence();
    }
    std::string dir_;
};

TEST_F(MemoryLimitTest, AFullDatabaseLoadsAndSavesUnderADataLimit) {
    WriteFullDatabase("viele.dat");
    PtyTerminal term(Limited("-d", 20000));
    ASSERT_TRUE(IsUp(term));
    const std::size_t before = DataSize(term.Pid());
    Choose(term, kLoad, "Daten laden", "viele.dat");
    EXPECT_EQ(term.ScreenText().find(kNoMemory), std::string::npos) << term.ScreenText();
    // The loaded list costs little more than the file is long.
    const std::size_t fileSize = std::filesystem::file_size(dir_ + "/viele.dat");
    EXPECT_LE(DataSize(term.Pid()) - before, fileSize * 3 / 2)
        << "before " << before << ", after " << DataSize(term.Pid());
    Choose(term, kSave, "Daten speichern", "kopie.dat");
    EXPECT_EQ(term.ScreenText().find(kNoMemory), std::string::npos) << term.ScreenText();
    ASSERT_TRUE(term.WaitFor([&] { return std::filesystem::exists(dir_ + "/kopie.dat"); }));
    EXPECT_TRUE(Slurp(dir_ + "/kopie.dat") == Slurp(dir_ + "/viele.dat"));
    term.SendBytes(ExitKeys());
    EXPECT_TRUE(EndsCleanly(term));
}

TEST_F(MemoryLimitTest, ALoadThatDoesNotFitShowsTheBoxAndKeepsTheList) {
    WriteFullDatabase("viele.dat");
    // One game of its own, saved as the list was before.
    PtyTerminal term(Limited("-d", 8000));
    ASSERT_TRUE(IsUp(term));
    ASSERT_TRUE(EnterGame(term, "Eigene Partie"));
    Choose(term, kSave, "Daten speichern", "vorher.dat");

    Choose(term, kLoad, "Daten laden", "viele.dat");
    ASSERT_TRUE(term.WaitForText(kNoMemory)) << term.ScreenText();
    CloseBox(term);
    Choose(term, kSave, "Daten speichern", "nachher.dat");
    ASSERT_TRUE(term.WaitFor([&] { return std::filesystem::exists(dir_ + "/nachher.dat"); }));
    EXPECT_EQ(Slurp(dir_ + "/nachher.dat"), Slurp(dir_ + "/vorher.dat"));
    EXPECT_EQ(std::filesystem::file_size(dir_ + "/nachher.dat"), games::kGameRecordSize);
    term.SendBytes(ExitKeys());
    EXPECT_TRUE(EndsCleanly(term));
}

// A cgroup full of page cache that another program wrote: what the
// kernel can take back counts as room, and a full list loads.
TEST_F(MemoryLimitTest, PageCacheInACgroupLeavesRoomForALoad) {
    WriteFullDatabase("viele.dat");
    const TestCgroup cgroup(std::size_t{40} << 20);
    if (!cgroup.Ready()) GTEST_SKIP() << "no memory cgroup for the test: " << cgroup.Reason();
    PtyTerminal term(InCgroup(cgroup, "dd if=/dev/zero of=cache.bin bs=1M count=60 2>/dev/null"));
    ASSERT_TRUE(IsUp(term));
    Choose(term, kLoad, "Daten laden", "viele.dat");
    EXPECT_EQ(term.ScreenText().find(kNoMemory), std::string::npos) << term.ScreenText();
    // The list is there: the browse dialog shows its first game.
    term.SendBytes(DatabaseEntry(1));
    EXPECT_TRUE(term.WaitForText("Partie 1")) << term.ScreenText();
    PressEsc(term);
    term.SendBytes(ExitKeys());
    EXPECT_TRUE(EndsCleanly(term));
}

// A folder of 40,000 files whose listing does not fit under the cgroup's
// limit: the file dialog is refused with the box, and the program lives on.
TEST_F(MemoryLimitTest, AFolderTooLargeForTheCgroupEndsInTheBox) {
    const TestCgroup cgroup(std::size_t{6} << 20);
    if (!cgroup.Ready()) GTEST_SKIP() << "no memory cgroup for the test: " << cgroup.Reason();
    for (int i = 0; i < 40000; ++i) {
        const std::string name = dir_ + "/partie-" + std::to_string(i) + ".dat";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << name;
        ::close(fd);
    }
    PtyTerminal term(InCgroup(cgroup));
    ASSERT_TRUE(IsUp(term));
    term.SendBytes(kLoad);
    ASSERT_TRUE(term.WaitForText(kNoMemory, 30'000)) << term.ScreenText();
    CloseBox(term);
    term.SendBytes(ExitKeys());
    EXPECT_TRUE(EndsCleanly(term));
}

// "Partien" opened again and again on a long partien.dat: each window holds
// the whole text, so the windows fill memory until the box appears.
// An address space too small to start in: the program says that memory is
// short, never that the locale is missing (C.UTF-8 is always there), from
// the smallest limit it runs under on up to the first it starts with.
TEST_F(MemoryLimitTest, TooLittleToStartSaysSoNotThatTheLocaleIsMissing) {
    int refused = 0;
    for (int kilobytes = 1000; kilobytes <= 16'000; kilobytes += 250) {
        PtyTerminal term(Limited("-v", kilobytes));
        ASSERT_TRUE(term.Started()) << term.Error();
        // The menu bar, or the line of a start that failed (or nothing, from
        // a program that the limit ended before its first line).
        term.WaitFor([&] {
            const std::string text = term.ScreenText();
            return text.find("Datenbank") != std::string::npos ||
                   text.find("kalmora:") != std::string::npos;
        });
        if (term.ScreenText().find("Datenbank") != std::string::npos) {
            term.WaitForSilence();
            term.SendBytes(ExitKeys());
            EXPECT_TRUE(EndsCleanly(term));
            break;
        }
        ASSERT_TRUE(term.WaitForExit().has_value()) << kilobytes;
        const std::string said = term.ScreenText();
        EXPECT_EQ(said.find("locale is available"), std::string::npos) << kilobytes << ": " << said;
        if (said.find("kalmora: not enough memory to start") != std::string::npos) ++refused;
    }
    EXPECT_GT(refused, 0);
}

class TextWindowsUnderLimitTest : public MemoryLimitTest,
                                  public ::testing::WithParamInterface<const char*> {};

TEST_P(TextWindowsUnderLimitTest, OpenUntilTheBoxThenSaveAndExit) {
    WriteGamesText(16380);
    PtyTerminal term(Limited(GetParam(), 30000));
    ASSERT_TRUE(IsUp(term));
    ASSERT_TRUE(EnterGame(term, "Vor dem Speicher"));
    Choose(term, kSave, "Daten speichern", "vorher.dat");

    OpenWindowsUntilTheBox(term);
    CloseBox(term);
    Choose(term, kSave, "Daten speichern", "nachher.dat");
    ASSERT_TRUE(term.WaitFor([&] { return std::filesystem::exists(dir_ + "/nachher.dat"); }));
    EXPECT_EQ(Slurp(dir_ + "/nachher.dat"), Slurp(dir_ + "/vorher.dat"));
    term.SendBytes(ExitKeys());
    EXPECT_TRUE(EndsCleanly(term));
}

// Memory filled by a full list and text windows up to the box: a terminal
// grown to 640x200 then needs more than is left to be drawn. The old size
// stays and the bell rings; the program answers its menu; once memory is
// freed (a small list loaded) the next key takes the new size on.
TEST_P(TextWindowsUnderLimitTest, AResizeWithoutMemoryKeepsTheSizeUntilThereIs) {
    WriteFullDatabase("viele.dat");
    WriteGamesText(4000);
    {
        std::vector<games::TGameRecord> one(1);
        one[0].Event = "Eine Partie";
        ASSERT_EQ(kalmora::testing::WriteGames(dir_ + "/eine.dat", one),
                  files::FileReplace::Replaced);
    }
    PtyTerminal term(Limited(GetParam(), GetParam() == std::string("-v") ? 24000 : 16000));
    ASSERT_TRUE(IsUp(term));
    Choose(term, kLoad, "Daten laden", "viele.dat");
    ASSERT_EQ(term.ScreenText().find(kNoMemory), std::string::npos) << term.ScreenText();
    OpenWindowsUntilTheBox(term);
    CloseBox(term);

    const int bells = term.BellCount();
    constexpr int kWide = 640, kTall = 200;
    term.Resize(kWide, kTall);
    ASSERT_TRUE(term.WaitFor([&] { return term.BellCount() > bells; })) << term.ScreenText();
    ASSERT_TRUE(term.WaitForSilence());
    EXPECT_NE(term.RowText(0).find("Datenbank"), std::string::npos) << term.ScreenText();
    // The windows follow the desktop: nothing of them stands at the new
    // right edge yet.
    EXPECT_EQ(term.CellText(kWide - 1, 1), " ") << term.ScreenText();
    term.SendBytes(keys::Alt('k'));
    ASSERT_TRUE(term.WaitForText("Exit")) << term.ScreenText();
    PressEsc(term);
    ASSERT_TRUE(Gone(term, "Exit"));

    Choose(term, kLoad, "Daten laden", "eine.dat");
    ASSERT_TRUE(term.WaitFor([&] { return term.CellText(kWide - 1, 1) != " "; }))
        << term.ScreenText();
    term.SendBytes(ExitKeys());
    EXPECT_TRUE(EndsCleanly(term));
}

INSTANTIATE_TEST_SUITE_P(Limits, TextWindowsUnderLimitTest, ::testing::Values("-d", "-v"),
                         [](const auto& param) {
                             return std::string(param.param) == "-d" ? "DataSegment"
                                                                     : "AddressSpace";
                         });

} // namespace
