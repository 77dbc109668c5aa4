// The games database through a real terminal: games entered, browsed, found
// by their white player, their game files opened, saved and loaded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/e2e/kalmora_session.h"

namespace {

using namespace e2e;

// Tab from the event line to the white player's name, and on to the game
// file: the fields are in record order.
std::string Tabs(int n) {
    std::string keys;
    for (int i = 0; i < n; ++i)
        keys += keys::kTab;
    return keys;
}

TEST(DatabaseEndToEnd, EnterBrowseSearchAndOpenAGameFile) {
    PtyTerminal term(Kalmora());
    ASSERT_TRUE(IsUp(term));

    ASSERT_TRUE(EnterGame(term, "Wien 1873" + Tabs(4) + "Steinitz"));
    ASSERT_TRUE(EnterGame(term, "Paris 1858" + Tabs(4) + "Morphy" + Tabs(4) + "oper1858.txt"));

    // "Änderung" shows game 1; "~N~ächste" game 2; "~O~k" closes.
    term.SendBytes(DatabaseEntry(1));
    ASSERT_TRUE(term.WaitForText("Ausgabe")) << term.ScreenText();
    EXPECT_TRUE(term.WaitForText("Wien 1873")) << term.ScreenText();
    term.WaitForSilence();
    term.SendBytes(keys::Alt('n'));
    ASSERT_TRUE(term.WaitForText("Paris 1858")) << term.ScreenText();
    term.WaitForSilence();
    term.SendBytes(keys::kEnter);
    ASSERT_TRUE(Gone(term, "Ausgabe"));

    // "Suchen" by the white player's name finds game 2.
    term.SendBytes(DatabaseEntry(2));
    ASSERT_TRUE(term.WaitForText("Eingabe")) << term.ScreenText();
    term.WaitForSilence();
    term.SendBytes(Tabs(4) + "Morphy" + std::string(keys::kEnter));
    ASSERT_TRUE(term.WaitForText("Ausgabe")) << term.ScreenText();
    EXPECT_TRUE(term.WaitForText("Paris 1858")) << term.ScreenText();
    term.WaitForSilence();

    // "~P~artie" opens its game file in a text window.
    term.SendBytes(keys::Alt('p'));
    ASSERT_TRUE(term.WaitForText(" oper1858.txt ")) << term.ScreenText();
    EXPECT_TRUE(term.WaitForText("Die Opernpartie")) << term.ScreenText();
    term.WaitForSilence();
    EXPECT_EQ(term.BellCount(), 0);

    term.SendBytes(ExitKeys());
    EXPECT_TRUE(EndsCleanly(term));
}

TEST(DatabaseFilesEndToEnd, SaveLoadAnotherAndLoadTheFirstBack) {
    char pattern[] = "/tmp/kalmora-e2e-db-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    Options options = Kalmora();
    options.workingDirectory = dir;
    PtyTerminal term(options);
    ASSERT_TRUE(IsUp(term));

    ASSERT_TRUE(EnterGame(term, "Eigene Partie"));

    // "Speichern": type the name over the selected wildcard.
    term.SendBytes(DatabaseEntry(4));
    ASSERT_TRUE(term.WaitForText("Daten speichern")) << term.ScreenText();
    term.WaitForSilence();
    term.SendBytes("meine.dat" + std::string(keys::kEnter));
    ASSERT_TRUE(Gone(term, "Daten speichern"));
    ASSERT_TRUE(term.WaitFor([&] { return std::filesystem::exists(dir + "/meine.dat"); }));
    EXPECT_EQ(std::filesystem::file_size(dir + "/meine.dat"), 216u);

    // "Laden" of the sample database by its full path, then browse it.
    term.SendBytes(DatabaseEntry(3));
    ASSERT_TRUE(term.WaitForText("Daten laden")) << term.ScreenText();
    term.WaitForSilence();
    term.SendBytes(std::string(KALMORA_DATA_DIR) + "/beispiel.dat" + std::string(keys::kEnter));
    ASSERT_TRUE(Gone(term, "Daten laden"));
    term.SendBytes(DatabaseEntry(1));
    ASSERT_TRUE(term.WaitForText("Ausgabe")) << term.ScreenText();
    term.WaitForSilence();
    EXPECT_EQ(term.ScreenText().find("Eigene Partie"), std::string::npos);
    term.SendBytes(keys::kEnter);
    ASSERT_TRUE(Gone(term, "Ausgabe"));

    // The first file back, with the mouse: a double click on its name in
    // the list takes it.
    term.SendBytes(DatabaseEntry(3));
    ASSERT_TRUE(term.WaitForText("meine.dat")) << term.ScreenText();
    term.WaitForSilence();
    int x = -1, y = -1;
    for (int row = 0; row < term.Rows() && y < 0; ++row) {
        const std::size_t at = term.RowText(row).find("meine.dat");
        if (at != std::string::npos && row > 4) {
            y = row;
            // Columns count characters, not bytes.
            const std::string before = term.RowText(row).substr(0, at);
            x = 0;
            for (char c : before)
                if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++x;
        }
    }
    ASSERT_GE(y, 0) << term.ScreenText();
    term.SendBytes(mouse::Press(x + 1, y) + mouse::Release(x + 1, y));
    term.WaitForSilence();
    term.SendBytes(mouse::Press(x + 1, y) + mouse::Release(x + 1, y));
    ASSERT_TRUE(Gone(term, "Daten laden"));
    term.SendBytes(DatabaseEntry(1));
    ASSERT_TRUE(term.WaitForText("Eigene Partie")) << term.ScreenText();
    term.WaitForSilence();
    term.SendBytes(keys::kEnter);
    ASSERT_TRUE(Gone(term, "Ausgabe"));
    EXPECT_EQ(term.BellCount(), 0);

    term.SendBytes(ExitKeys());
    EXPECT_TRUE(EndsCleanly(term));
    std::filesystem::remove_all(dir);
}

} // namespace
