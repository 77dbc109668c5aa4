// The games database as a person uses it: entering games in the modal form,
// browsing, editing and deleting them, searching, and the game files.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/commands.h"
#include "base/memory_budget.h"
#include "games/game_list.h"
#include "tests/scratch_directory.h"
#include "tests/screen/app_fixture.h"

namespace kalmora::testing {
namespace {

constexpr std::uint8_t kYellow = 0x0E, kInputText = 0x12, kInputSelected = 0x10,
                       kButtonShortcut = 0x04, kButtonShadow = 0x01;

// The entry form runs on the application: its bounds (2,2)-(78,22) are
// screen positions. The modeless forms stand on the desktop, one row lower.
constexpr int kModalTop = 2, kDesktopTop = 3;
// Texts of the input lines start one column into the line.
constexpr int kEventX = 17;
int EventRow(int top) {
    return top + 2;
}
// Button faces (row 17 of the form), a point inside each.
ui::TPoint EntryOk() {
    return {25, kModalTop + 17};
}
ui::TPoint EntryCancel() {
    return {45, kModalTop + 17};
}
ui::TPoint BrowseButton(int i) {
    return {2 + 10 + 12 * i + 4, kDesktopTop + 17};
}
ui::TPoint FoundButton(int i) {
    return {2 + 2 + 12 * i + 4, kDesktopTop + 17};
}
ui::TPoint SearchOk() {
    return {25, kDesktopTop + 17};
}
ui::TPoint SearchCancel() {
    return {45, kDesktopTop + 17};
}
// The desktop's last row, above the status line.
constexpr int kBottomRow = 23;
constexpr ui::TPoint kModelessCloseIcon{5, kDesktopTop};
constexpr ui::TPoint kModalCloseIcon{5, kModalTop};
int Columns(const std::string& utf8) {
    int n = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}
enum Button { kOk, kCancel, kPartie, kNext, kDelete };

class GameDatabaseTest : public AppFixture {
  protected:
    // Adds games straight to the list, each with an event and a white player.
    void AddGames(std::initializer_list<const char*> events) {
        for (const char* e : events) {
            games::TGameRecord* r = Games().AppendGame();
            r->Event = e;
            r->WhiteName = std::string("Spieler ") + e;
        }
    }
    // The event shown by the form at the given top row.
    std::string ShownEvent(int top = kDesktopTop) {
        std::string t = Text(kEventX, EventRow(top), 19);
        while (!t.empty() && t.back() == ' ')
            t.pop_back();
        return t;
    }
    // The frame's top row, where the title stands centred.
    std::string Title(int top = kDesktopTop) { return Text(2, top, 76); }
    // Replaces the focused line's text.
    void Retype(const std::string& text) {
        Key(ui::kbEnd);
        for (int i = 0; i < 30; ++i)
            Key(ui::kbBack, 8);
        Type(text);
    }
    // Finds a game by its white player with the found dialog in front.
    void FindWhite(const std::string& event) {
        Command(app::cmGameSearch);
        for (int i = 0; i < 4; ++i)
            Key(ui::kbTab);
        Type("Spieler " + event);
        Click(SearchOk());
        ASSERT_TRUE(Db().FoundDialog);
    }
    // Moves the front dialog down by its title, so that only its title shows
    // below the other one, and brings the dialog behind it to the front; MoveBackUp
    // brings the moved one back.
    void SwapToTheDialogBehind() {
        Press({20, kDesktopTop});
        Drag({20, kBottomRow});
        Release({20, kBottomRow});
        Click({3, 10}); // a first click only selects
    }
    void MoveBackUp() {
        Click({20, kBottomRow});
        Press({20, kBottomRow});
        Drag({20, kDesktopTop});
        Release({20, kDesktopTop});
    }
};

TEST_F(GameDatabaseTest, EntryOkStoresTheGameAndCancelLeavesABlankOneWithOneBeep) {
    Command(app::cmGameNew);
    EXPECT_NE(Title(kModalTop).find(" Eingabe "), std::string::npos);
    EXPECT_EQ(Games().Count(), 1u); // appended before the form shows
    Type("Wien 1910");
    Key(ui::kbTab);
    Type("3.5.1910");
    Click(EntryOk());
    ASSERT_EQ(Games().Count(), 1u);
    EXPECT_EQ(Games().Head()->Event, "Wien 1910");
    EXPECT_EQ(Games().Head()->Date, "3.5.1910");
    EXPECT_EQ(Bells(), 0);

    struct Way {
        const char* name;
        std::function<void()> close;
    };
    const std::vector<Way> ways = {{"button", [&] { Click(EntryCancel()); }},
                                   {"esc", [&] { Key(ui::kbEsc, 27); }},
                                   {"icon", [&] { Click(kModalCloseIcon); }}};
    int bells = 0;
    for (const Way& way : ways) {
        Command(app::cmGameNew);
        Type("verworfen");
        way.close();
        EXPECT_EQ(Bells(), ++bells) << way.name;
        EXPECT_EQ(Games().Tail()->Event, "") << way.name;
        EXPECT_FALSE(Db().GameDialog) << way.name;
        EXPECT_EQ(Find("verworfen").y, -1) << way.name;
    }
    EXPECT_EQ(Games().Count(), 4u);
    EXPECT_EQ(Games().Tail()->Number, 4);
}

TEST_F(GameDatabaseTest, FormLayoutAndColoursOfTheBrowseDialog) {
    AddGames({"Hastings"});
    Command(app::cmGameBrowse);
    EXPECT_NE(Title().find(" Ausgabe "), std::string::npos);
    EXPECT_EQ(Text(2, kDesktopTop, 1), "╔");
    EXPECT_EQ(Attr(2, kDesktopTop), kYellow);                       // the frame
    EXPECT_EQ(Attr(Find(" Ausgabe ").x + 1, kDesktopTop), kYellow); // the title
    EXPECT_EQ(Text(77, kDesktopTop + 19, 1), "╝");
    struct Label {
        int x, row;
        const char* text;
        int lineWidth;
    };
    for (const Label& l : {Label{17, 1, "Veranstaltung: ", 21}, Label{17, 4, "Datum: ", 21},
                           Label{17, 7, "Ausgang: ", 21}, Label{17, 10, "Eröffnung: ", 21},
                           Label{43, 1, "Name(Weiß): ", 21}, Label{43, 4, "DWZ: ", 6},
                           Label{43, 7, "Name(Schwarz): ", 21}, Label{43, 10, "DWZ: ", 6},
                           Label{31, 13, "Partiedatei: ", 21}}) {
        const int y = kDesktopTop + l.row;
        EXPECT_EQ(Text(l.x, y, Columns(l.text)), l.text);
        EXPECT_EQ(Attr(l.x, y), kYellow) << l.text;
        // The input line below, green on blue up to its last column.
        EXPECT_EQ(Attr(l.x - 1 + l.lineWidth - 2, y + 1), kInputText) << l.text;
        EXPECT_EQ(Attr(l.x - 1 + l.lineWidth, y + 1), kYellow) << l.text;
    }
    // The focused event line shows its text selected.
    EXPECT_EQ(ShownEvent(), "Hastings");
    EXPECT_EQ(Attr(kEventX, EventRow(kDesktopTop)), kInputSelected);
    // Five buttons at steps of 12 from column 10 of the form.
    static const char* kTexts[] = {"Ok", "Cancel", "Partie", "Nächste", "Löschen"};
    for (int i = 0; i < 5; ++i) {
        const int left = 2 + 10 + 12 * i, faceRow = kDesktopTop + 17;
        const std::string face = Text(left, faceRow, 9);
        const std::size_t at = face.find(kTexts[i]);
        ASSERT_NE(at, std::string::npos) << face;
        EXPECT_EQ(Attr(left + static_cast<int>(at), faceRow), kButtonShortcut) << kTexts[i];
        EXPECT_EQ(Attr(left + 9, faceRow + 1), kButtonShadow) << kTexts[i];
    }
    // The found dialog's row starts at column 2 of the form.
    Click(BrowseButton(kOk));
    Command(app::cmGameSearch);
    Click(SearchOk());
    EXPECT_NE(Title().find(" Ausgabe "), std::string::npos);
    EXPECT_NE(Text(4, kDesktopTop + 17, 9).find("Ok"), std::string::npos);
    EXPECT_NE(Text(16, kDesktopTop + 17, 9).find("Cancel"), std::string::npos);
}

TEST_F(GameDatabaseTest, FieldsTakeNoMoreThanTheirCapacity) {
    Command(app::cmGameNew);
    Type(std::string(26, 'e'));
    for (int i = 0; i < 5; ++i)
        Key(ui::kbTab);
    Type("12345");
    for (int i = 0; i < 3; ++i)
        Key(ui::kbTab);
    Type(std::string(43, 'p'));
    Key(ui::kbEnter, 13);
    const games::TGameRecord& r = *Games().Head();
    EXPECT_EQ(r.Event.Str(), std::string(25, 'e'));
    EXPECT_EQ(r.WhiteRating, "1234");
    EXPECT_EQ(r.GameFile.Str(), std::string(42, 'p'));
}

TEST_F(GameDatabaseTest, BrowsingWrapsStoresWithNextAndOkAndDropsWithCancel) {
    AddGames({"A", "B", "C"});
    Command(app::cmGameBrowse);
    EXPECT_EQ(ShownEvent(), "A");
    Retype("A2");
    Click(BrowseButton(kNext));
    EXPECT_EQ(ShownEvent(), "B");
    Click(BrowseButton(kNext));
    Click(BrowseButton(kNext));
    EXPECT_EQ(ShownEvent(), "A2"); // after the last comes the first
    Retype("verworfen");
    Click(BrowseButton(kCancel));
    EXPECT_EQ(Bells(), 1);
    EXPECT_FALSE(Db().GameDialog);
    EXPECT_EQ(Find("Ausgabe").y, -1);
    Command(app::cmGameBrowse);
    Retype("A3");
    Key(ui::kbEnter, 13); // Enter presses "~O~k"
    EXPECT_FALSE(Db().GameDialog);
    EXPECT_EQ(Events(), (std::vector<std::string>{"A3", "B", "C"}));
    EXPECT_EQ(Bells(), 1);
}

TEST_F(GameDatabaseTest, EscDoesNothingAndTheCloseIconDropsEditsSilently) {
    AddGames({"A"});
    for (std::uint16_t open : {app::cmGameBrowse, app::cmGameSearch}) {
        Command(open);
        Retype("neu");
        Key(ui::kbEsc, 27);
        EXPECT_NE(Find("neu").y, -1) << open;
        Click(kModelessCloseIcon);
        EXPECT_EQ(Find("neu").y, -1) << open;
        EXPECT_FALSE(Db().GameDialog);
        EXPECT_FALSE(Db().SearchDialog);
    }
    Command(app::cmGameSearch);
    Click(SearchOk());
    ASSERT_TRUE(Db().FoundDialog);
    Retype("neu");
    Click(kModelessCloseIcon);
    EXPECT_FALSE(Db().FoundDialog);
    EXPECT_EQ(Events(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(Bells(), 0);
}

TEST_F(GameDatabaseTest, DeletingGoesOnAtTheFirstGame) {
    AddGames({"A", "B", "C"});
    Command(app::cmGameBrowse);
    Click(BrowseButton(kNext));
    Click(BrowseButton(kDelete));
    EXPECT_EQ(Events(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(ShownEvent(), "A");
    EXPECT_EQ(Games().Tail()->Number, 2);
    Click(BrowseButton(kDelete));
    Click(BrowseButton(kDelete));
    EXPECT_TRUE(Games().Empty());
    EXPECT_FALSE(Db().GameDialog);
    EXPECT_EQ(Find("Ausgabe").y, -1);
    Command(app::cmGameBrowse); // an empty list: nothing
    EXPECT_FALSE(Db().GameDialog);
    EXPECT_EQ(Bells(), 0);
}

TEST_F(GameDatabaseTest, SearchFindsTheFirstExactMatchAndNextBrowsesOn) {
    AddGames({"A", "B", "C", "D"});
    Command(app::cmGameSearch);
    EXPECT_NE(Title().find(" Eingabe "), std::string::npos);
    for (int i = 0; i < 4; ++i)
        Key(ui::kbTab);
    Type("Spieler B");
    Click(SearchOk());
    ASSERT_TRUE(Db().FoundDialog);
    EXPECT_FALSE(Db().SearchDialog);
    EXPECT_EQ(ShownEvent(), "B");
    Click(FoundButton(kNext));
    EXPECT_FALSE(Db().FoundDialog);
    ASSERT_TRUE(Db().GameDialog); // the browse dialog, on the next game
    EXPECT_EQ(ShownEvent(), "C");
    Click(BrowseButton(kCancel));

    // No match: the form closes and nothing else shows.
    Command(app::cmGameSearch);
    Type("b");
    Click(SearchOk());
    EXPECT_FALSE(Db().FoundDialog);
    EXPECT_EQ(Find("Ausgabe").y, -1);

    // "~L~öschen" in the found dialog deletes the match and browses from game 1.
    Command(app::cmGameSearch);
    Type("D");
    Click(SearchOk());
    Click(FoundButton(kDelete));
    EXPECT_EQ(Events(), (std::vector<std::string>{"A", "B", "C"}));
    ASSERT_TRUE(Db().GameDialog);
    EXPECT_EQ(ShownEvent(), "A");
    EXPECT_EQ(Bells(), 1);
}

class GameFileTest : public GameDatabaseTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.Ok());
        ScratchDirectory::Write("alt.txt", "die alte Partie\r\n");
        ScratchDirectory::Write("neu.txt", "die neue Partie\r\n");
        ScratchDirectory::Write("M\xC3\xBCller.txt", "Partie von M\x81ller\r\n");
        GameDatabaseTest::SetUp();
    }
    ScratchDirectory scratch_{"kalmora-games"};
};

TEST_F(GameFileTest, PartieOpensTheStoredNameAndLeavesTheDialogOpen) {
    AddGames({"A", "B"});
    Games().Head()->GameFile = "alt.txt";
    Command(app::cmGameBrowse);
    for (int i = 0; i < 8; ++i)
        Key(ui::kbTab);
    Retype("neu.txt");
    Click(BrowseButton(kPartie));
    EXPECT_NE(Find("die alte Partie").y, -1);
    EXPECT_EQ(Find("die neue Partie").y, -1);
    EXPECT_TRUE(Db().GameDialog);
    // A game without a file name: nothing.
    Command(app::cmGameBrowse);
    Click(BrowseButton(kNext));
    Click(BrowseButton(kPartie));
    EXPECT_EQ(Find("Cannot open").y, -1);
    EXPECT_EQ(Bells(), 0);
}

// The browse dialog's "~P~artie" opens its own game's file while a found
// dialog stands in front on another game.
TEST_F(GameFileTest, PartieOpensTheFileOfTheDialogThatSentIt) {
    AddGames({"A", "B"});
    Games().Head()->GameFile = "alt.txt";
    Games().Tail()->GameFile = "neu.txt";
    Command(app::cmGameBrowse);
    FindWhite("B");
    SwapToTheDialogBehind();
    Click(BrowseButton(kPartie));
    EXPECT_NE(Find("die alte Partie").y, -1);
    EXPECT_EQ(Find("die neue Partie").y, -1);
}

// A load takes every game away: the browse and found dialogs close with their
// edits, while the search form stays and searches the loaded list.
TEST_F(GameFileTest, ALoadClosesTheDialogsThatShowGames) {
    AddGames({"A", "B"});
    const auto choose = [&](std::uint16_t command) {
        Command(command);
        Type("zwei.dat");
        Key(ui::kbEnter, 13);
    };
    choose(app::cmDatabaseSave);
    Command(app::cmGameBrowse);
    Retype("A2");
    FindWhite("B");
    Retype("B2");
    Command(app::cmGameSearch);
    Type("B");
    choose(app::cmDatabaseLoad);
    EXPECT_FALSE(Db().GameDialog);
    EXPECT_FALSE(Db().FoundDialog);
    EXPECT_EQ(Find("A2").y, -1);
    EXPECT_EQ(Find("B2").y, -1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"A", "B"}));
    ASSERT_TRUE(Db().SearchDialog);
    Key(ui::kbEnter, 13);
    ASSERT_TRUE(Db().FoundDialog);
    EXPECT_EQ(Db().FoundDialog->Game(), Games().Tail());
    EXPECT_EQ(ShownEvent(), "B");
}

TEST_F(GameFileTest, ANameInCodePage437OpensItsUtf8File) {
    AddGames({"A"});
    Games().Head()->GameFile = "M\x81ller.txt";
    Command(app::cmGameBrowse);
    Click(BrowseButton(kPartie));
    EXPECT_NE(Find("Partie von Müller").y, -1);
    EXPECT_NE(Find(" Müller.txt ").y, -1);
}

TEST_F(GameDatabaseTest, MenuBarIsUsableBesideModelessDialogsOnly) {
    AddGames({"A"});
    Command(app::cmGameBrowse);
    Alt('a');
    EXPECT_NE(Find("Speichern").y, -1);
    Key(ui::kbEsc, 27);
    Key(ui::kbEsc, 27);
    Command(app::cmGameNew);
    Alt('a');
    EXPECT_EQ(Find("Speichern").y, -1);
    Key(ui::kbEsc, 27); // ends the entry form
    EXPECT_EQ(Bells(), 1);
}

TEST_F(GameDatabaseTest, WithoutMemoryForANewDialogTheOpenOneStaysWithItsEdits) {
    AddGames({"Eins", "Zwei"});
    Command(app::cmGameBrowse);
    Type("Getippt");
    base::MemoryBudget::SetLimit(base::MemoryBudget::Used() + 100);
    // "Änderung" again, and the dialog's own "Nächste" and "Löschen", which
    // would close it to open another.
    Command(app::cmGameBrowse);
    EXPECT_NE(Find("Nicht genug Speicher").y, -1);
    Key(ui::kbEnter, 13);
    for (const Button button : {kNext, kDelete}) {
        Click(BrowseButton(button));
        EXPECT_NE(Find("Nicht genug Speicher").y, -1) << button;
        Key(ui::kbEnter, 13);
    }
    base::MemoryBudget::ClearLimit();
    ASSERT_TRUE(Db().GameDialog);
    EXPECT_EQ(ShownEvent(), "Getippt");
    Click(BrowseButton(kOk));
    EXPECT_EQ(Events(), (std::vector<std::string>{"Getippt", "Zwei"}));
}

TEST_F(GameDatabaseTest, NoTextCursorWhileTheMenuRunsAndBackWhereItWasAfter) {
    AddGames({"A"});
    Command(app::cmGameBrowse);
    Type("xy");
    const ui::ScreenBuffer before = Screen();
    ASSERT_TRUE(before.cursorVisible);
    const auto expectBack = [&] {
        const ui::ScreenBuffer after = Screen();
        EXPECT_TRUE(after.cursorVisible);
        EXPECT_EQ(after.cursor, before.cursor);
        EXPECT_EQ(after.cursorInsert, before.cursorInsert);
    };
    // Alt and a letter: the box drops over the field with the cursor.
    Alt('a');
    ASSERT_NE(Find("Speichern").y, -1);
    EXPECT_FALSE(Screen().cursorVisible);
    Key(ui::kbDown);
    Key(ui::kbRight);
    EXPECT_FALSE(Screen().cursorVisible);
    Key(ui::kbEsc, 27); // the box closes, the title stays selected
    EXPECT_EQ(Find("Speichern").y, -1);
    EXPECT_FALSE(Screen().cursorVisible);
    Key(ui::kbEsc, 27);
    expectBack();
    // A click on a title and a click beside the box.
    const ui::TPoint title = Find("Datenbank");
    ASSERT_NE(title.y, -1);
    Click(title);
    EXPECT_FALSE(Screen().cursorVisible);
    Click({79, 0}); // the bar beyond its last title
    expectBack();
    // The menu command selects the first title without a box.
    Command(ui::cmMenu);
    EXPECT_FALSE(Screen().cursorVisible);
    Key(ui::kbEsc, 27);
    expectBack();
    EXPECT_EQ(Events(), std::vector<std::string>{"A"});
}

TEST_F(GameDatabaseTest, EntryDoesNothingWithoutMemoryForOneRecordOrOnAFullList) {
    base::MemoryBudget::SetLimit(base::MemoryBudget::Used() + 100);
    Command(app::cmGameNew);
    base::MemoryBudget::ClearLimit();
    EXPECT_TRUE(Games().Empty());
    EXPECT_EQ(Find("Eingabe").y, -1);

    Games().Replace(std::vector<games::TGameRecord>(games::kMaxGames));
    Command(app::cmGameNew);
    EXPECT_EQ(Find("Eingabe").y, -1);
    EXPECT_EQ(Games().Count(), games::kMaxGames);
    EXPECT_EQ(Bells(), 0);
}

// Typed edits stay in their dialog while other database commands run: the
// modal entry and the search form leave the browse dialog as it was.
TEST_F(GameDatabaseTest, EntryAndSearchFormKeepTheBrowseDialogsEdits) {
    AddGames({"A", "B", "C"});
    Command(app::cmGameBrowse);
    Click(BrowseButton(kNext));
    Retype("B2");
    Command(app::cmGameNew);
    Type("Neu");
    Click(EntryOk());
    Command(app::cmGameSearch);
    Type("qqq");
    Click(SearchCancel());
    ASSERT_TRUE(Db().GameDialog);
    EXPECT_EQ(ShownEvent(), "B2");
    EXPECT_EQ(Events(), (std::vector<std::string>{"A", "B", "C", "Neu"}));
    Click(BrowseButton(kOk));
    EXPECT_EQ(Events(), (std::vector<std::string>{"A", "B2", "C", "Neu"}));
    EXPECT_EQ(Bells(), 1); // the search form's Cancel

    // "~N~ächste" steps on from the dialog's own game, whatever was appended
    // meanwhile.
    Command(app::cmGameBrowse);
    Click(BrowseButton(kNext)); // B2
    Command(app::cmGameNew);
    Click(EntryOk());
    Click(BrowseButton(kNext));
    EXPECT_EQ(ShownEvent(), "C");
    EXPECT_EQ(Games().CurrentGame, Games().Head()->Next->Next);
    Click(kModelessCloseIcon);
}

// Opening a dialog of a kind that is open replaces the open one, its edits
// dropped; the other kinds stay.
TEST_F(GameDatabaseTest, ADialogOfTheSameKindReplacesTheOpenOne) {
    AddGames({"A", "B"});
    Command(app::cmGameBrowse);
    Click(BrowseButton(kNext));
    Retype("verworfen");
    Command(app::cmGameSearch);
    Type("qqq");
    Command(app::cmGameBrowse);
    EXPECT_EQ(ShownEvent(), "A");
    Click(kModelessCloseIcon);
    EXPECT_EQ(Find("Ausgabe").y, -1); // there was only one
    ASSERT_TRUE(Db().SearchDialog);   // the search form stayed behind it
    EXPECT_NE(Find("qqq").y, -1);
    Command(app::cmGameSearch);
    EXPECT_EQ(Find("qqq").y, -1);
    Click(kModelessCloseIcon);
    EXPECT_FALSE(Db().SearchDialog);
    EXPECT_EQ(Find("Eingabe").y, -1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"A", "B"}));
}

// A browse and a found dialog each write into their own game; a deletion
// closes exactly the dialogs that show the deleted game.
TEST_F(GameDatabaseTest, EachDialogKeepsItsGameAndADeletionClosesThoseShowingIt) {
    AddGames({"A", "B", "C", "D"});
    Command(app::cmGameBrowse);
    Click(BrowseButton(kNext));
    Retype("B2");
    FindWhite("D");
    EXPECT_TRUE(Db().GameDialog);
    Retype("D2");
    Click(FoundButton(kOk));
    EXPECT_EQ(ShownEvent(), "B2"); // the browse dialog, back in front
    EXPECT_EQ(Events(), (std::vector<std::string>{"A", "B", "C", "D2"}));

    // Deleting in the found dialog the game that the browse dialog shows
    // closes it; browsing goes on at the first game in a dialog of its own.
    FindWhite("B");
    Click(FoundButton(kDelete));
    EXPECT_FALSE(Db().FoundDialog);
    ASSERT_TRUE(Db().GameDialog);
    EXPECT_EQ(ShownEvent(), "A");
    EXPECT_EQ(Find("B2").y, -1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"A", "C", "D2"}));

    // Deleting in the browse dialog a game that the found dialog does not
    // show leaves the found dialog and its edits.
    FindWhite("C");
    Retype("C2");
    SwapToTheDialogBehind();
    Click(BrowseButton(kDelete));
    EXPECT_EQ(Events(), (std::vector<std::string>{"C", "D2"}));
    ASSERT_TRUE(Db().FoundDialog);
    ASSERT_TRUE(Db().GameDialog); // reopened on the first game, C
    MoveBackUp();
    EXPECT_EQ(ShownEvent(), "C2");
    Key(ui::kbEnter, 13); // only the front dialog's default button answers
    EXPECT_FALSE(Db().FoundDialog);
    EXPECT_TRUE(Db().GameDialog);
    EXPECT_EQ(Events(), (std::vector<std::string>{"C2", "D2"}));

    // The browse dialog deletes the game the found dialog shows: both go.
    FindWhite("C");
    SwapToTheDialogBehind();
    Click(BrowseButton(kDelete));
    EXPECT_FALSE(Db().FoundDialog);
    ASSERT_TRUE(Db().GameDialog);
    EXPECT_EQ(ShownEvent(), "D2");
    Click(BrowseButton(kDelete));
    EXPECT_TRUE(Games().Empty());
    EXPECT_FALSE(Db().GameDialog);
    EXPECT_EQ(Find("Ausgabe").y, -1);
    EXPECT_EQ(Bells(), 0);
}

// "~N~ächste" acts on the game of the dialog that sent it.
TEST_F(GameDatabaseTest, NextStepsOnFromItsOwnDialogsGame) {
    AddGames({"A", "B", "C"});
    Command(app::cmGameBrowse);
    Retype("A2");
    FindWhite("C");
    SwapToTheDialogBehind();
    Click(BrowseButton(kNext)); // stores A2, shows B; the found dialog stays
    EXPECT_EQ(ShownEvent(), "B");
    ASSERT_TRUE(Db().FoundDialog);
    EXPECT_EQ(Db().FoundDialog->Game(), Games().Tail());
    // Found "~N~ächste" after the last game: the browse dialog on the first,
    // replacing the one on B.
    MoveBackUp();
    Click(FoundButton(kNext));
    EXPECT_FALSE(Db().FoundDialog);
    EXPECT_EQ(ShownEvent(), "A2");
    Click(kModelessCloseIcon);
    EXPECT_EQ(Find("Ausgabe").y, -1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"A2", "B", "C"}));
}

// Thousands of random steps from a fixed seed; after each the list keeps its
// invariants and the browse and found dialogs show games of the list.
TEST_F(GameDatabaseTest, RandomSequencesKeepTheListAndTheDialogsSound) {
    std::mt19937 random(20261222);
    const std::vector<std::uint16_t> menu = {app::cmGameNew, app::cmGameBrowse, app::cmGameSearch};
    std::vector<ui::TPoint> clicks = {kModelessCloseIcon, kModalCloseIcon, EntryOk(),
                                      EntryCancel(),      SearchOk(),      SearchCancel()};
    for (int i = 0; i < 5; ++i) {
        clicks.push_back(BrowseButton(i));
        clicks.push_back(FoundButton(i));
    }
    for (int step = 0; step < 3000; ++step) {
        switch (random() % 6) {
        case 0:
            Command(menu[random() % menu.size()]);
            break;
        case 1:
        case 2:
            Click(clicks[random() % clicks.size()]);
            break;
        case 3:
            Key(ui::kbTab);
            break;
        case 4:
            Type(std::string(1, static_cast<char>('A' + random() % 4)));
            break;
        default:
            Key(random() % 2 ? ui::kbEnter : ui::kbEsc, random() % 2 ? 13 : 27);
            break;
        }
        games::GameList& list = Games();
        std::int16_t n = 0;
        const games::TGameRecord* last = nullptr;
        for (const games::TGameRecord* r = list.Head(); r; r = r->Next) {
            ASSERT_EQ(r->Number, ++n) << "step " << step;
            last = r;
        }
        ASSERT_EQ(list.Tail(), last) << "step " << step;
        ASSERT_EQ(list.Count(), static_cast<std::size_t>(n)) << "step " << step;
        if (list.CurrentGame) {
            ASSERT_TRUE(list.Contains(list.CurrentGame)) << "step " << step;
        }
        for (const ui::TViewPtr<games::TGameForm>* view : {&Db().GameDialog, &Db().FoundDialog}) {
            if (*view) {
                ASSERT_TRUE(list.Contains((*view)->Game())) << "step " << step;
            }
        }
    }
}

} // namespace
} // namespace kalmora::testing
