// The games database through a real terminal: two games entered, browsed,
// one found by its white player, and its game file opened.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/kalmora_session.h"

namespace {

using namespace e2e;

// Alt+A opens "Datenbank"; its entries are Eingabe, Änderung, Suchen, ...
std::string DatabaseEntry(int downs) {
    std::string keys = keys::Alt('a');
    for (int i = 0; i < downs; ++i)
        keys += keys::Press(keys::Key::Down);
    return keys + std::string(keys::kEnter);
}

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

    term.SendBytes(DatabaseEntry(0));
    ASSERT_TRUE(term.WaitForText("Veranstaltung:")) << term.ScreenText();
    term.WaitForSilence();
    term.SendBytes("Wien 1873" + Tabs(4) + "Steinitz" + std::string(keys::kEnter));
    ASSERT_TRUE(term.WaitFor([&] {
        return term.ScreenText().find("Veranstaltung") == std::string::npos;
    })) << term.ScreenText();
    term.SendBytes(DatabaseEntry(0));
    ASSERT_TRUE(term.WaitForText("Veranstaltung:")) << term.ScreenText();
    term.WaitForSilence();
    term.SendBytes("Paris 1858" + Tabs(4) + "Morphy" + Tabs(4) + "oper1858.txt" +
                   std::string(keys::kEnter));
    ASSERT_TRUE(term.WaitFor([&] {
        return term.ScreenText().find("Veranstaltung") == std::string::npos;
    })) << term.ScreenText();

    // "Änderung" shows game 1; "~N~ächste" game 2; "~O~k" closes.
    term.SendBytes(DatabaseEntry(1));
    ASSERT_TRUE(term.WaitForText("Ausgabe")) << term.ScreenText();
    EXPECT_TRUE(term.WaitForText("Wien 1873")) << term.ScreenText();
    term.WaitForSilence();
    term.SendBytes(keys::Alt('n'));
    ASSERT_TRUE(term.WaitForText("Paris 1858")) << term.ScreenText();
    term.WaitForSilence();
    term.SendBytes(keys::kEnter);
    ASSERT_TRUE(term.WaitFor([&] {
        return term.ScreenText().find("Ausgabe") == std::string::npos;
    })) << term.ScreenText();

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

} // namespace
