// The real program saving a full list while it is ended from outside:
// SIGTERM, SIGHUP, the terminal closed under it, SIGQUIT and a CPU time
// limit's SIGXCPU, at random moments of the save, written in place (the
// file has a second name) or by rename; a full disk and a file-size limit
// under a save. The file is always the old list or the new one, never cut,
// no temporary file stays, the terminal is restored, and where the save
// cannot be done the box says the file was not saved.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "files/safe_file.h"
#include "games/database_file.h"
#include "games/game_list.h"
#include "tests/e2e/kalmora_session.h"
#include "tests/write_games.h"

namespace {

using namespace e2e;
namespace fs = std::filesystem;

const std::string kLoad = DatabaseEntry(3);
const std::string kSave = DatabaseEntry(4);
// Output quiet for this long: the program has drawn what the last key asked.
constexpr int kQuietMs = 30;

// A list of `count` games of their own, as the file of `name`.
void WriteGames(const std::string& name, std::size_t count, const std::string& event) {
    std::vector<games::TGameRecord> records(count);
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].Event = event + " " + std::to_string(i + 1);
        records[i].WhiteName = "Spieler " + std::to_string(i % 977);
    }
    ASSERT_EQ(kalmora::testing::WriteGames(name, records), files::FileReplace::Replaced);
}

// The names in a folder that a save left behind as its temporary files.
std::vector<std::string> Temporaries(const std::string& dir, const std::string& fileName) {
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir)) {
        long pid = 0;
        const std::string name = entry.path().filename().string();
        if (files::IsTemporaryOf(name, fileName, pid)) left.push_back(name);
    }
    return left;
}

class SaveInterruptedTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/kalmora-e2e-save-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    Options InFolder(const std::string& shell = {}) const {
        Options options = Kalmora();
        options.workingDirectory = dir_;
        if (!shell.empty())
            options.argv = {"/bin/sh", "-c", shell + " && exec " + std::string(KALMORA_BINARY)};
        return options;
    }
    std::string dir_;
};

// The ending of a save that closes the terminal, rather than a signal sent.
constexpr int kTerminalClosed = 0;

struct InterruptedSave {
    const char* name;
    int ending;      // the signal sent, or kTerminalClosed
    bool secondLink; // written in place
};

class SaveEndedTest : public SaveInterruptedTest,
                      public ::testing::WithParamInterface<InterruptedSave> {};

// Loads the full list and types the name into the save dialog; the save
// starts as the Enter arrives.
void StartSave(PtyTerminal& term, const std::string& name) {
    ASSERT_TRUE(term.WaitForText("Kalmora")) << term.Error() << term.ScreenText();
    term.WaitForSilence(kQuietMs);
    ASSERT_TRUE(ChooseFile(term, kLoad, "Daten laden", "viele.dat"));
    term.WaitForSilence(kQuietMs);
    ASSERT_TRUE(ChooseFile(term, kSave, "Daten speichern", name, false));
}

// Whether the new list is being written: the file in place has grown past
// its old length, or the temporary file is there.
bool WriteUnderWay(const std::string& dir, const std::string& name, bool inPlace,
                   std::uintmax_t oldSize) {
    if (inPlace) {
        std::error_code error;
        const std::uintmax_t size = fs::file_size(dir + "/" + name, error);
        return !error && size > oldSize;
    }
    return !Temporaries(dir, name).empty();
}

TEST_P(SaveEndedTest, LeavesTheOldListOrTheNewOneAndNoTemporaryFile) {
    const InterruptedSave& c = GetParam();
    const std::string target = dir_ + "/ziel.dat";
    WriteGames(dir_ + "/viele.dat", games::kMaxGames, "Neu");
    WriteGames(target, 1000, "Alt");
    if (c.secondLink) {
        ASSERT_EQ(::link(target.c_str(), (dir_ + "/zweit.dat").c_str()), 0);
    }
    const std::string newList = FileBytes(dir_ + "/viele.dat");
    const std::string oldList = FileBytes(target);

    // A save that runs to its end, timed, so that the endings fall inside one.
    std::chrono::microseconds saveTime{};
    {
        PtyTerminal term(InFolder());
        ASSERT_NO_FATAL_FAILURE(StartSave(term, "ziel.dat"));
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(Gone(term, "Daten speichern"));
        saveTime = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - start);
        ASSERT_EQ(FileBytes(target), newList);
        term.SendBytes(ExitKeys());
        EXPECT_TRUE(EndsCleanly(term));
        std::ofstream(target, std::ios::binary | std::ios::trunc) << oldList;
    }

    // The first ending comes as soon as the new list is seen going into the
    // file, the others at random moments from the Enter on.
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<long> moment(0, saveTime.count());
    constexpr int kTrials = 4;
    for (int trial = 0; trial < kTrials; ++trial) {
        const long at = trial == 0 ? -1 : moment(random);
        SCOPED_TRACE(at < 0 ? std::string("ended as the write was under way")
                            : "ended " + std::to_string(at) + " us into a save of " +
                                  std::to_string(saveTime.count()) + " us");
        PtyTerminal term(InFolder());
        ASSERT_NO_FATAL_FAILURE(StartSave(term, "ziel.dat"));
        if (at < 0) {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!WriteUnderWay(dir_, "ziel.dat", c.secondLink, oldList.size()) &&
                   std::chrono::steady_clock::now() < end) {
            }
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(at));
        }
        // Closing the terminal sends SIGHUP.
        const int sig = c.ending == kTerminalClosed ? SIGHUP : c.ending;
        if (c.ending == kTerminalClosed)
            term.HangUp();
        else
            term.Signal(sig);
        const auto status = term.WaitForExit();
        ASSERT_TRUE(status) << "still running:\n" << term.ScreenText();
        EXPECT_TRUE(status->signaled && status->signal == sig) << Describe(*status);
        if (c.ending != kTerminalClosed) {
            EXPECT_TRUE(term.Modes().IsPlain()) << Describe(term.Modes());
            EXPECT_TRUE(term.TermiosAsStarted());
        }
        const std::string now = FileBytes(target);
        ASSERT_TRUE(now == oldList || now == newList) << now.size() << " bytes";
        if (c.secondLink) {
            EXPECT_EQ(FileBytes(dir_ + "/zweit.dat"), now);
        }
        EXPECT_EQ(Temporaries(dir_, "ziel.dat"), std::vector<std::string>{});
        // The next trial starts from the old list again.
        std::ofstream(target, std::ios::binary | std::ios::trunc) << oldList;
    }
}

const InterruptedSave kEndings[] = {
    {"TerminatedInPlace", SIGTERM, true},
    {"HungUpInPlace", SIGHUP, true},
    {"TerminalClosedInPlace", kTerminalClosed, true},
    {"QuitInPlace", SIGQUIT, true},
    {"CpuTimeLimitInPlace", SIGXCPU, true},
    {"TerminatedByRename", SIGTERM, false},
    {"TerminalClosedByRename", kTerminalClosed, false},
    {"CpuTimeLimitByRename", SIGXCPU, false},
};

INSTANTIATE_TEST_SUITE_P(Endings, SaveEndedTest, ::testing::ValuesIn(kEndings),
                         [](const auto& param) { return std::string(param.param.name); });

// A save that cannot be done: the file is where it was, whole, and the box
// says it was not saved.
struct RefusedSave {
    const char* name;
    const char* setUp; // the shell's commands before the program starts, in d
    bool secondLink;
    const char* reason; // the box's words after "nicht gespeichert:"
};

const RefusedSave kRefusals[] = {
    {"FullDiskInPlace", "mount -t tmpfs -o size=1m tmpfs d", true, "Datenträger voll."},
    {"FullDiskByRename", "mount -t tmpfs -o size=1m tmpfs d", false, "Datenträger voll."},
    {"FileSizeLimitInPlace", "ulimit -f 1024", true, "Dateigrößengrenze erreicht."},
    {"FileSizeLimitByRename", "ulimit -f 1024", false, "Dateigrößengrenze erreicht."},
};

class SaveRefusedTest : public SaveInterruptedTest,
                        public ::testing::WithParamInterface<RefusedSave> {};

TEST_P(SaveRefusedTest, ShowsTheBoxAndLeavesTheFileWhole) {
    const RefusedSave& c = GetParam();
    if (std::string_view(c.setUp).starts_with("mount") && ::geteuid() != 0)
        GTEST_SKIP() << "a file system of the program's own takes root";
    WriteGames(dir_ + "/viele.dat", games::kMaxGames, "Neu");
    WriteGames(dir_ + "/alt.dat", 1000, "Alt");
    ASSERT_EQ(::mkdir((dir_ + "/d").c_str(), 0755), 0);
    std::string shell = std::string(c.setUp) + " && cp alt.dat d/ziel.dat";
    if (c.secondLink) shell += " && ln d/ziel.dat d/zweit.dat";
    Options options = InFolder(shell);
    options.argv.insert(options.argv.begin(),
                        {"/usr/bin/unshare", "-m", "--propagation", "private"});
    PtyTerminal term(options);
    ASSERT_TRUE(IsUp(term));
    // The folder as the program sees it, in a mount namespace of its own.
    const std::string seen = "/proc/" + std::to_string(term.Pid()) + "/root" + dir_ + "/d/";
    ASSERT_TRUE(ChooseFile(term, kLoad, "Daten laden", "viele.dat"));
    term.WaitForSilence();
    ASSERT_TRUE(ChooseFile(term, kSave, "Daten speichern", "d/ziel.dat"));
    ASSERT_TRUE(term.WaitForText("Datei ziel.dat nicht gespeichert:")) << term.ScreenText();
    EXPECT_TRUE(term.WaitForText(c.reason)) << term.ScreenText();
    const std::string old = FileBytes(dir_ + "/alt.dat");
    EXPECT_EQ(FileBytes(seen + "ziel.dat"), old);
    if (c.secondLink) {
        EXPECT_EQ(FileBytes(seen + "zweit.dat"), old);
    }
    EXPECT_EQ(Temporaries(seen, "ziel.dat"), std::vector<std::string>{});
    term.WaitForSilence();
    term.SendBytes(keys::kEnter);
    ASSERT_TRUE(Gone(term, "nicht gespeichert"));
    term.SendBytes(ExitKeys());
    EXPECT_TRUE(EndsCleanly(term));
}

INSTANTIATE_TEST_SUITE_P(Refusals, SaveRefusedTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
