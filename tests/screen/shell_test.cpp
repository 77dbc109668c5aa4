// The start screen, the menus, the about box and leaving the program.
#include <gtest/gtest.h>

#include <new>

#include "app/commands.h"
#include "base/memory_budget.h"
#include "tests/case_name.h"
#include "tests/screen/app_fixture.h"

namespace kalmora::testing {
namespace {

using ShellTest = AppFixture;

constexpr std::uint8_t kDesktop = 0x09, kMenuText = 0x0A, kMenuShortcut = 0x0C,
                       kMenuSelected = 0x09, kMenuSelectedShortcut = 0x0D, kDialog = 0x0E;

TEST_F(ShellTest, StartScreenShowsMenuBarDesktopAndEmptyStatusLine) {
    EXPECT_EQ(Row(0).substr(0, 49), "  e4  d4  Diverse  Datenbank  Sonstiges  Kalmora ");
    EXPECT_EQ(Attr(2, 0), kMenuShortcut);  // the e of "e4"
    EXPECT_EQ(Attr(3, 0), kMenuText);      // its 4
    EXPECT_EQ(Attr(11, 0), kMenuShortcut); // the i of "Diverse"
    const ui::ScreenBuffer s = Screen();
    for (int y = 1; y < 24; ++y)
        for (int x = 0; x < 80; ++x) {
            ASSERT_EQ(s.At(x, y).ch, 0xB2) << x << "," << y;
            ASSERT_EQ(s.At(x, y).attr, kDesktop) << x << "," << y;
        }
    EXPECT_EQ(Row(24), std::string(80, ' '));
    EXPECT_EQ(Attr(0, 24), kMenuText);
}

struct MenuCase {
    char letter;
    std::vector<std::string> entries;
};

class SubmenuTest : public AppFixture, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(SubmenuTest, ListsItsEntriesInOrderWithoutSeparators) {
    const MenuCase& c = GetParam();
    Alt(c.letter);
    const ui::TPoint first = Find(c.entries.front());
    ASSERT_NE(first.y, -1) << Row(1) << "\n" << Row(2);
    EXPECT_EQ(first.y, 2); // the box's frame is on row 1
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
        const std::string row =
            Text(first.x, first.y + static_cast<int>(i), static_cast<int>(c.entries[i].size()));
        EXPECT_EQ(Text(first.x, first.y + static_cast<int>(i), 40).find(c.entries[i]), 0u)
            << "entry " << i << ": " << row;
    }
    // The frame closes right below the last entry.
    const std::string below = Text(first.x - 2, first.y + static_cast<int>(c.entries.size()), 1);
    EXPECT_EQ(below, "└");
    // The first entry is selected: light blue on black.
    EXPECT_EQ(Attr(first.x, first.y), kMenuSelected);
    if (c.entries.size() > 1) {
        EXPECT_EQ(Attr(first.x, first.y + 1), kMenuText);
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllSubmenus, SubmenuTest,
    ::testing::Values(
        MenuCase{'e',
                 {"Spanisch",
                  "Königsgambit",
                  "Italienisch",
                  "Evans-Gambit",
                  "Zweispringerspiel im Nachzuge",
                  "Wiener Partie",
                  "Königsläuferspiel",
                  "Russisch",
                  "Gambit in der Nachhand",
                  "Philidor-Verteidigung",
                  "Mittelgambit",
                  "Schottisch",
                  "Französisch",
                  "Caro-Kann",
                  "Skandinavisch",
                  "Aljechin-Verteidigung",
                  "Nimzowitsch-System",
                  "Sizilianisch",
                  "Pirc-Verteidigung",
                  "Ponziani-Eröffnung"}},
        MenuCase{'d',
                 {"klassisches Damengambit", "modernes Damengambit", "Damenbauernspiel",
                  "Albins Gegengambit", "Blackmar-Gambit", "Nimzoindisch", "Königsindisch",
                  "Damenindisch", "Budapester Gambit", "Blumenfeld-Gambit", "Benoni-Verteidigung",
                  "Holländisch im Nachzuge"}},
        MenuCase{'i', {"Bremer Partie", "Holländisch im Anzuge", "Orang-Utan-Eröffnung"}},
        MenuCase{'a', {"Eingabe", "Änderung", "Suchen", "Laden", "Speichern"}},
        MenuCase{'s', {"Zugeingabe", "Partien"}}, MenuCase{'k', {"Über", "Exit"}}),
    [](const auto& testCase) { return std::string("Alt_") + testCase.param.letter; });

TEST_F(ShellTest, SelectedTitleShowsItsShortcutInLightMagenta) {
    Alt('s');
    const ui::TPoint title = Find("Sonstiges");
    ASSERT_EQ(title.y, 0);
    EXPECT_EQ(Attr(title.x, 0), kMenuSelectedShortcut);
    EXPECT_EQ(Attr(title.x + 1, 0), kMenuSelected);
}

TEST_F(ShellTest, LettersInAnOpenSubmenuChangeNothing) {
    Alt('e');
    const ui::ScreenBuffer before = Screen();
    Type("sKzx");
    Key(ui::kbF10);
    // Nor do the WordStar control keys of text windows and input lines.
    for (const char c : {'e', 'x', 'r', 'c', 's', 'd', 'a', 'f', 'g', 'v', 'y'})
        Key(ui::CtrlLetterCode(c));
    const ui::ScreenBuffer after = Screen();
    for (int y = 0; y < 25; ++y)
        EXPECT_EQ(Row(y), Row(y));
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ(before.At(x, y), after.At(x, y)) << x << "," << y;
}

TEST_F(ShellTest, F10AndAltXDoNothing) {
    const ui::ScreenBuffer before = Screen();
    Key(ui::kbF10);
    Key(ui::kbAltX);
    EXPECT_FALSE(Finished());
    const ui::ScreenBuffer after = Screen();
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ(before.At(x, y), after.At(x, y));
}

TEST_F(ShellTest, ExitEndsTheProgram) {
    Alt('k');
    Key(ui::kbDown);
    Key(ui::kbEnter);
    EXPECT_TRUE(WaitFinished());
}

TEST_F(ShellTest, MouseOpensAMenuAndChoosesAnEntry) {
    const ui::TPoint title = Find("Kalmora");
    Click(title);
    const ui::TPoint exit = Find("Exit");
    ASSERT_NE(exit.y, -1) << "the click did not open the menu";
    Click(exit);
    EXPECT_TRUE(WaitFinished());
}

TEST_F(ShellTest, ClickOutsideAnOpenMenuClosesIt) {
    Alt('e');
    ASSERT_NE(Find("Spanisch").y, -1);
    Click({70, 20});
    EXPECT_EQ(Find("Spanisch").y, -1);
    EXPECT_EQ(Char(70, 20), 0xB2);
}

TEST_F(ShellTest, EscClosesTheBoxThenLeavesTheMenu) {
    Alt('d');
    Key(ui::kbEsc);
    EXPECT_EQ(Find("Damenbauernspiel").y, -1);
    Key(ui::kbEsc);
    EXPECT_EQ(Attr(Find("d4").x, 0), kMenuShortcut);
}

// The about box: centred, 42 by 11, its rows as a person reads them.
TEST_F(ShellTest, AboutBoxIsCentredWithItsText) {
    Command(app::cmAbout);
    // The desktop has rows 1 to 23: the box starts at column 19, row 7.
    EXPECT_EQ(Text(19, 7, 1), "╔");
    EXPECT_EQ(Text(60, 17, 1), "╝");
    EXPECT_NE(Text(19, 7, 42).find(" Kalmora V1.5 "), std::string::npos);
    EXPECT_EQ(Attr(30, 7), kDialog);
    // Interior rows 8-16: empty, credit, empty, note (and its continuation)...
    EXPECT_EQ(Text(20, 8, 40), std::string(40, ' '));
    // Centred lines; the note is wider than 40 columns and its continuation
    // is centred too.
    EXPECT_EQ(Text(20, 9, 40),
              std::string(6, ' ') + "Geschrieben vom Kalmora-Team" + std::string(6, ' '));
    EXPECT_EQ(Text(20, 10, 40), std::string(40, ' '));
    EXPECT_EQ(Text(20, 11, 40).find("Darf frei kopiert und weitergegeben"), 2u);
    EXPECT_EQ(Text(20, 12, 40).find("werden"), 17u);
    EXPECT_EQ(Text(20, 13, 40), std::string(40, ' '));
    const ui::TPoint more = Find("Mehr im Readme-File");
    ASSERT_NE(more.y, -1);
    EXPECT_EQ(more.x, 20 + (40 - 19) / 2);
    EXPECT_NE(Find("OK").y, -1);
    EXPECT_EQ(Bells(), 0);
}

struct CloseCase {
    const char* how;
};

class AboutCloseTest : public AppFixture, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(AboutCloseTest, ClosesWithoutBeep) {
    Command(app::cmAbout);
    ASSERT_NE(Find("Mehr im Readme-File").y, -1);
    const std::string how = GetParam().how;
    CloseDialog(how, {19, 7}, "OK", 'o');
    EXPECT_EQ(Find("Mehr im Readme-File").y, -1) << how;
    EXPECT_EQ(Bells(), 0);
    EXPECT_EQ(Char(30, 10), 0xB2);
    // A fresh box each time.
    Command(app::cmAbout);
    EXPECT_NE(Find("Mehr im Readme-File").y, -1);
}

INSTANTIATE_TEST_SUITE_P(Ways, AboutCloseTest,
                         ::testing::Values(CloseCase{"enter"}, CloseCase{"esc"},
                                           CloseCase{"button"}, CloseCase{"icon"},
                                           CloseCase{"hotkey"}),
                         kalmora::testing::NamedByHow());

TEST_F(ShellTest, AboutThroughTheMenu) {
    Alt('k');
    Key(ui::kbEnter, 13);
    EXPECT_NE(Find("Kalmora V1.5").y, -1);
}

TEST_F(ShellTest, UnknownCommandIsClearedWithoutEffect) {
    const ui::ScreenBuffer before = Screen();
    Command(999);
    Command(app::cmBrowseOk);
    EXPECT_FALSE(Finished());
    const ui::ScreenBuffer after = Screen();
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ(before.At(x, y), after.At(x, y));
}

TEST_F(ShellTest, LowMemoryShowsTheMessageInsteadOfTheBox) {
    base::MemoryBudget::SetLimit(base::MemoryBudget::Used() + 100);
    Command(app::cmAbout);
    EXPECT_EQ(Find("Kalmora V1.5").y, -1);
    // The message wraps in the box's 34 columns.
    const ui::TPoint first = Find("Nicht genug Speicher zur");
    ASSERT_NE(first.y, -1);
    EXPECT_EQ(Find("Ausführung").y, first.y + 1);
    EXPECT_NE(Find(" Error ").y, -1);
    EXPECT_NE(Find("OK").y, -1);
    base::MemoryBudget::ClearLimit();
    Key(ui::kbEnter, 13);
    EXPECT_EQ(Find("Nicht genug Speicher").y, -1);
}

class MessageBoxCloseTest : public AppFixture, public ::testing::WithParamInterface<CloseCase> {};

// The error box: 40 by 9, centred on the desktop at column 20, row 8.
TEST_P(MessageBoxCloseTest, ClosesWithoutBeep) {
    base::MemoryBudget::SetLimit(base::MemoryBudget::Used() + 100);
    Command(app::cmAbout);
    base::MemoryBudget::ClearLimit();
    ASSERT_NE(Find("Nicht genug Speicher").y, -1);
    EXPECT_EQ(Text(20, 8, 1), "╔");
    const std::string how = GetParam().how;
    CloseDialog(how, {20, 8}, "OK", 'k');
    EXPECT_EQ(Find("Nicht genug Speicher").y, -1) << how;
    EXPECT_EQ(Bells(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, MessageBoxCloseTest,
                         ::testing::Values(CloseCase{"enter"}, CloseCase{"esc"},
                                           CloseCase{"button"}, CloseCase{"icon"},
                                           CloseCase{"hotkey"}),
                         kalmora::testing::NamedByHow());

TEST_F(ShellTest, ResizeFollowsTheNewSize) {
    Resize(100, 30);
    EXPECT_EQ(Screen().Width(), 100);
    EXPECT_EQ(Char(99, 28), 0xB2);
    EXPECT_EQ(Row(29), std::string(100, ' '));
    EXPECT_NE(Row(0).find("Kalmora"), std::string::npos);
    Resize(60, 12);
    EXPECT_EQ(Char(59, 10), 0xB2);
    EXPECT_EQ(Row(11), std::string(60, ' '));
    Command(app::cmAbout);
    EXPECT_NE(Find("Kalmora V1.5").y, -1);
}

TEST_F(ShellTest, NoShadowUnderDialogs) {
    Command(app::cmAbout);
    // Right of and below the box the desktop keeps its colour.
    EXPECT_EQ(Attr(61, 8), kDesktop);
    EXPECT_EQ(Attr(21, 18), kDesktop);
    EXPECT_EQ(Char(61, 8), 0xB2);
}

} // namespace
} // namespace kalmora::testing

namespace kalmora::testing {
namespace {

// Terminals far smaller or larger than the PC's screen: everything still
// works, clipped to what fits.
TEST_F(ShellTest, TinyAndHugeScreensKeepWorking) {
    for (const ui::TPoint size : {ui::TPoint{20, 5}, ui::TPoint{3, 2}, ui::TPoint{1, 1},
                                  ui::TPoint{0, 0}, ui::TPoint{300, 120}, ui::TPoint{80, 25}}) {
        Resize(size.x, size.y);
        EXPECT_EQ(Screen().Width(), size.x);
        Alt('e');
        Key(ui::kbDown);
        Key(ui::kbEsc);
        Key(ui::kbEsc);
        Command(app::cmAbout);
        Key(ui::kbEsc);
        Command(app::cmMoveInput);
        Key(ui::kbEsc);
    }
    EXPECT_EQ(Char(10, 10), 0xB2);
    EXPECT_EQ(Find("Kalmora").y, 0) << Row(0) << "\n" << Row(1) << "\n" << Row(5);
}

} // namespace
} // namespace kalmora::testing

namespace kalmora::testing {
namespace {

// A command whose handler runs out of memory halfway.
constexpr std::uint16_t cmTestExhausted = 2001;

class ExhaustingApp : public app::TOpeningApp {
  public:
    using app::TOpeningApp::TOpeningApp;
    void HandleEvent(ui::TEvent& event) override {
        if (event.what == ui::evCommand && event.message.command == cmTestExhausted)
            throw std::bad_alloc();
        app::TOpeningApp::HandleEvent(event);
    }
};

class ExhaustedCommandTest : public AppFixture {
  protected:
    std::unique_ptr<app::TOpeningApp> MakeApp(ui::Driver& driver) override {
        return std::make_unique<ExhaustingApp>(driver);
    }
};

TEST_F(ExhaustedCommandTest, EndsInTheBoxAndTheProgramGoesOn) {
    Command(cmTestExhausted);
    EXPECT_NE(Find("Nicht genug Speicher zur").y, -1);
    Key(ui::kbEnter, 13);
    EXPECT_EQ(Find("Nicht genug Speicher").y, -1);
    Command(app::cmAbout);
    EXPECT_NE(Find("Kalmora V1.5").y, -1);
    Key(ui::kbEnter, 13);
    Alt('k');
    Key(ui::kbDown);
    Key(ui::kbEnter, 13);
    EXPECT_TRUE(WaitFinished());
}

} // namespace
} // namespace kalmora::testing
