// The program as an install leaves it: `cmake --install` into a fresh
// prefix, the tree moved elsewhere, and the installed kalmora started in
// folders of a person's own. The texts and game files come from the
// installed data folder unless the current folder has its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/kalmora_session.h"
#include "tests/e2e/run_without_terminal.h"
#include "tests/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using namespace e2e;

class InstallEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.Ok());
        const fs::path installed = scratch_.Path() / "installed";
        const auto run = RunWithoutTerminal(
            {KALMORA_CMAKE, "--install", KALMORA_BUILD_DIR, "--prefix", installed.string()},
            60'000);
        ASSERT_TRUE(run && run->status.exited && run->status.code == 0)
            << (run ? run->standardError : "cmake did not run");
        // Found from the program's own place, wherever the tree now is.
        prefix_ = scratch_.Path() / "moved";
        fs::rename(installed, prefix_);
    }

    // The installed kalmora in a folder of its own under the scratch folder;
    // an argument changes nothing.
    Options InstalledIn(const std::string& folder) {
        fs::create_directory(scratch_.Path() / folder);
        Options options = Kalmora();
        options.argv = {(prefix_ / "games" / "kalmora").string(), "--help"};
        options.workingDirectory = (scratch_.Path() / folder).string();
        return options;
    }

    // "Spanisch", the first entry of the menu "e4".
    static void OpenSpanisch(PtyTerminal& term) {
        term.SendBytes(keys::Alt('e'));
        ASSERT_TRUE(term.WaitForText("Italienisch")) << term.ScreenText();
        term.WaitForSilence();
        term.SendBytes(keys::kEnter);
    }

    kalmora::testing::ScratchDirectory scratch_{"kalmora-install"};
    fs::path prefix_;
};

TEST_F(InstallEndToEnd, AFolderWithoutTextsShowsTheInstalledOnes) {
    PtyTerminal term(InstalledIn("leer"));
    ASSERT_TRUE(IsUp(term));
    OpenSpanisch(term);
    ASSERT_TRUE(term.WaitForText("1.e4 e5 2.Sf3 Sc6 3.Lb5")) << term.ScreenText();
    term.WaitForSilence();
    EXPECT_EQ(term.ScreenText().find("Cannot open file"), std::string::npos);

    // A game naming a sample game's file: "Partie" shows that file.
    ASSERT_TRUE(EnterGame(term, "Paris 1858" + std::string(8, '\t') + "oper1858.txt"));
    term.SendBytes(DatabaseEntry(1));
    ASSERT_TRUE(term.WaitForText("Ausgabe")) << term.ScreenText();
    term.WaitForSilence();
    term.SendBytes(keys::Alt('p'));
    ASSERT_TRUE(term.WaitForText(" oper1858.txt ")) << term.ScreenText();
    EXPECT_TRUE(term.WaitForText("Die Opernpartie")) << term.ScreenText();
    term.WaitForSilence();

    term.SendBytes(ExitKeys());
    EXPECT_TRUE(EndsCleanly(term));
    // Nothing was written where the program ran.
    EXPECT_TRUE(fs::is_empty(scratch_.Path() / "leer"));
}

TEST_F(InstallEndToEnd, TheCurrentFoldersOwnTextWins) {
    Options options = InstalledIn("eigene");
    std::ofstream(scratch_.Path() / "eigene" / "Span", std::ios::binary)
        << "Meine eigenen Notizen zu Spanisch\r\n";
    PtyTerminal term(options);
    ASSERT_TRUE(IsUp(term));
    OpenSpanisch(term);
    ASSERT_TRUE(term.WaitForText("Meine eigenen Notizen zu Spanisch")) << term.ScreenText();
    term.WaitForSilence();
    EXPECT_EQ(term.ScreenText().find("1.e4 e5 2.Sf3 Sc6 3.Lb5"), std::string::npos);

    term.SendBytes(ExitKeys());
    EXPECT_TRUE(EndsCleanly(term));
}

} // namespace
