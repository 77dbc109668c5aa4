// The file dialog as a person uses it, run modally on a desktop in a scratch
// directory: its look, choosing a file by typing, by the list
// (keys and mouse) and by the history, moving between directories, the names
// it refuses with its own message, Cancel, and wildcards.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "base/memory_budget.h"
#include "tests/scratch_directory.h"
#include "tests/ui/widget_fixture.h"
#include "ui/views/file_dialog.h"
#include "ui/views/file_list.h"
#include "ui/views/history_list.h"

namespace kalmora::testing {
namespace {

constexpr std::uint8_t kHistoryId = 1;

// What the last run of the dialog gave.
struct Outcome {
    std::uint16_t result = 0;
    std::string fileName;   // GetFileName, code page 437
    std::string fileSystem; // GetFileSystemName, UTF-8
    std::string directory;  // where the dialog was at the end, UTF-8
};

// The dialog, 50 by 20, centred on the desktop of rows 1 to 23.
constexpr int kLeft = 15, kTop = 2;
constexpr ui::TPoint kNameLine{kLeft + 4, kTop + 3}; // its first text column
constexpr ui::TPoint kHistoryArrow{kLeft + 33, kTop + 3};
constexpr int kListX = kLeft + 4, kListY = kTop + 6; // first column's text
constexpr int kSecondColumnX = kLeft + 3 + 16 + 1;
constexpr ui::TPoint kDivider{kLeft + 3 + 15, kTop + 6};
constexpr int kFolderRow = kTop + 17, kDetailsRow = kTop + 18, kPaneX = kLeft + 2;
// The unmappable name "日本.dat" shows as "??.dat".
constexpr const char* kUnmappable = "\xE6\x97\xA5\xE6\x9C\xAC.dat";

class FileDialogTest : public WidgetFixture {
  protected:
    void SetUp() override {
        ui::ClearHistory();
        scratch_.emplace("kalmora-filedlg");
        ASSERT_TRUE(scratch_->Ok()) << "mkdtemp failed: errno " << scratch_->Error();
        dir_ = std::filesystem::current_path().string();
        ScratchDirectory::Write("games.dat", std::string(648, 'g'));
        ScratchDirectory::Write("notes.txt", "n");
        ScratchDirectory::Write("README", "r");
        ScratchDirectory::Write(kUnmappable, "u");
        ::mkdir("sub", 0755);
        ScratchDirectory::Write("sub/inner.dat", "i");
    }
    void TearDown() override {
        EXPECT_EQ(std::filesystem::current_path().string(), dir_)
            << "the dialog changed the process's directory";
        scratch_.reset();
    }
    void Open() {
        WidgetFixture::Open(std::make_unique<ui::TFileDialog>("*.*", "Daten laden", "~D~ateiname",
                                                              ui::fdOKButton, kHistoryId));
        ASSERT_TRUE(DialogOpen()) << "the dialog did not open";
    }
    // The dialog has ended; what it gave.
    Outcome Result() {
        const auto* dialog = static_cast<const ui::TFileDialog*>(EndedView());
        EXPECT_TRUE(Ended()) << "the dialog is still open";
        if (!Ended()) return {};
        return {EndCommand(), dialog->GetFileName(), dialog->GetFileSystemName(),
                dialog->Directory()};
    }
    bool DialogOpen() const { return Find("Daten laden").y == kTop; }

    std::string NameLine() const { return Trim(Text(kNameLine.x, kNameLine.y, 28)); }
    // The entry of the first column's row.
    std::string ListRow(int row) const { return Trim(Text(kListX, kListY + row, 14)); }
    static std::string Trim(std::string s) {
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        return s;
    }
    void TypeLine(std::string_view utf8) {
        Type(utf8);
        Key(ui::kbEnter);
    }
    void FocusList() { Key(ui::kbTab); }

    std::optional<ScratchDirectory> scratch_;
    std::string dir_;
};

TEST_F(FileDialogTest, LayoutTitleAndColours) {
    Open();
    EXPECT_EQ(Text(kLeft + 3, kTop + 2, 9), "Dateiname");
    EXPECT_EQ(NameLine(), "*.*");
    EXPECT_EQ(Text(kHistoryArrow.x - 1, kHistoryArrow.y, 3), "▐↓▌");
    EXPECT_EQ(Text(kLeft + 3, kTop + 5, 5), "Files");
    EXPECT_NE(Find("OK").x, -1);
    EXPECT_NE(Find("Cancel").x, -1);
    // The directory's entries sorted by name, ".." first, subdirectories marked.
    const char* expected[] = {"../", "??.dat", "games.dat", "notes.txt", "README", "sub/"};
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(ListRow(row), expected[row]) << row;
    EXPECT_EQ(ListRow(6), "");

    // The program's palette entries of a dialog's parts.
    EXPECT_EQ(Attr(Find("Daten laden").x, kTop), Entry(33)) << "active title";
    EXPECT_EQ(Attr(kLeft + 3, kTop + 2), Entry(40)) << "label's shortcut letter";
    EXPECT_EQ(Attr(kLeft + 4, kTop + 2), Entry(39)) << "label of the focused line";
    EXPECT_EQ(Attr(kNameLine.x + 10, kNameLine.y), Entry(50)) << "name line";
    EXPECT_EQ(Attr(kNameLine.x, kNameLine.y), Entry(51)) << "its selected text";
    EXPECT_EQ(Attr(kListX, kListY + 2), Entry(57)) << "file list";
    EXPECT_EQ(Char(kDivider.x, kDivider.y), 0xB3);
    EXPECT_EQ(Attr(kDivider.x, kDivider.y), Entry(60)) << "divider";
    EXPECT_EQ(Attr(kPaneX, kFolderRow), Entry(61)) << "information pane";
    EXPECT_EQ(Attr(kHistoryArrow.x, kHistoryArrow.y), Entry(53)) << "history arrow";
    // The focused entry has the focused colour once the list has the focus.
    FocusList();
    EXPECT_EQ(Attr(kListX, kListY), Entry(58));
    EXPECT_EQ(Attr(kListX, kListY + 1), Entry(57));
    EXPECT_EQ(Attr(kLeft + 4, kTop + 2), Entry(38)) << "label of a line without the focus";
    Key(ui::kbEsc);
}

TEST_F(FileDialogTest, TypedNameIsTakenWithItsFullPath) {
    Open();
    TypeLine("games.dat");
    const Outcome o = Result();
    EXPECT_EQ(o.result, ui::cmOK);
    EXPECT_EQ(o.fileName, dir_ + "/games.dat");
    EXPECT_EQ(o.fileSystem, dir_ + "/games.dat");
    EXPECT_EQ(ui::HistoryStr(kHistoryId, 0), dir_ + "/games.dat");
}

TEST_F(FileDialogTest, MissingNameIsLetThroughAndTypedUmlautsReachTheFileSystemInUtf8) {
    Open();
    TypeLine("Müller.dat");
    const Outcome o = Result();
    EXPECT_EQ(o.result, ui::cmOK);
    EXPECT_EQ(o.fileName, dir_ + "/M\x81ller.dat");
    EXPECT_EQ(o.fileSystem, dir_ + "/Müller.dat");
}

TEST_F(FileDialogTest, ListByKeysFillsTheNameLineAndEnterTakesTheFile) {
    Open();
    FocusList();
    EXPECT_EQ(NameLine(), "../");
    Key(ui::kbDown);
    Key(ui::kbDown);
    EXPECT_EQ(NameLine(), "games.dat");
    Key(ui::kbEnter);
    EXPECT_EQ(Result().fileName, dir_ + "/games.dat");
}

TEST_F(FileDialogTest, PaneNamesTheFolderWithItsWildcardThenTheFocusedEntry) {
    const auto folder = [&] { return Trim(Text(kPaneX, kFolderRow, 46)); };
    const auto details = [&] { return Text(kPaneX, kDetailsRow, 46); };
    // dd.mm.yyyy hh:mm at the right end.
    const auto endsWithDate = [](const std::string& row) {
        return row.size() >= 16 && row[row.size() - 14] == '.' && row[row.size() - 11] == '.' &&
               row[row.size() - 3] == ':';
    };
    Open();
    EXPECT_EQ(folder(), dir_ + "/*.*");
    EXPECT_EQ(details().substr(0, 4), "../ ");
    EXPECT_TRUE(endsWithDate(details())) << details();
    FocusList();
    Key(ui::kbDown);
    Key(ui::kbDown);
    EXPECT_EQ(folder(), dir_ + "/*.*") << "the folder, not the entry";
    EXPECT_EQ(details().substr(0, 10), "games.dat ");
    EXPECT_NE(details().find(" 648  "), std::string::npos) << details();
    EXPECT_TRUE(endsWithDate(details())) << details();
    // Another wildcard, another folder.
    Key(ui::kbShiftTab);
    TypeLine("sub/*.dat");
    EXPECT_EQ(folder(), dir_ + "/sub/*.dat");
    TypeLine("..");
    EXPECT_EQ(folder(), dir_ + "/*.dat");
    Key(ui::kbEsc);
}

TEST_F(FileDialogTest, ListByMouseDoubleClick) {
    Open();
    DoubleClick({kListX + 1, kListY + 3});
    const Outcome o = Result();
    EXPECT_EQ(o.result, ui::cmOK);
    EXPECT_EQ(o.fileName, dir_ + "/notes.txt");
}

TEST_F(FileDialogTest, UnmappableNameShowsQuestionMarksButOpensByItsRealName) {
    Open();
    Click({kListX + 1, kListY + 1});
    EXPECT_EQ(NameLine(), "??.dat");
    Click(Find("OK"));
    const Outcome o = Result();
    EXPECT_EQ(o.fileName, dir_ + "/??.dat");
    EXPECT_EQ(o.fileSystem, dir_ + "/" + kUnmappable);
    std::ifstream in(o.fileSystem);
    EXPECT_TRUE(in.good());

    // From the history it still opens the real file.
    Open();
    WhenAnInnerLoopWaits({ui::TEvent::Key(ui::kbEnter)});
    Key(ui::kbDown); // the history's pop-up: Enter takes its newest entry
    Key(ui::kbEnter);
    EXPECT_EQ(Result().fileSystem, dir_ + "/" + kUnmappable);
}

TEST_F(FileDialogTest, TypingLettersInTheListJumpsToTheFirstMatchingName) {
    Open();
    FocusList();
    Type("n");
    EXPECT_EQ(NameLine(), "notes.txt");
    Type("r"); // no "nr...": a new search for "r"
    EXPECT_EQ(NameLine(), "README");
    Type("E");
    EXPECT_EQ(NameLine(), "README");
    Type("s");
    EXPECT_EQ(NameLine(), "sub/");
    Key(ui::kbEsc);
}

TEST_F(FileDialogTest, HistoryOffersNamesUsedBeforeNewestFirst) {
    Open();
    TypeLine("games.dat");
    Open();
    TypeLine("notes.txt");
    Open();
    // The pop-up below the name line lists the newest first.
    // Paths wider than the pop-up show their end.
    WhenAnInnerLoopWaits({ui::TEvent::Key(ui::kbDown), ui::TEvent::Key(ui::kbEnter)}, [&] {
        const ui::TPoint newest = Find("/notes.txt");
        const ui::TPoint older = Find("/games.dat");
        ASSERT_NE(newest.x, -1);
        ASSERT_NE(older.x, -1);
        EXPECT_EQ(newest.y, kNameLine.y + 2);
        EXPECT_EQ(older.y, newest.y + 1);
        EXPECT_EQ(Attr(newest.x, newest.y), Entry(51)) << "focused entry";
        EXPECT_EQ(Attr(older.x, older.y), Entry(50)) << "entries";
    });
    Click(kHistoryArrow);
    EXPECT_EQ(Find("/notes.txt").x, -1) << "the pop-up closed";
    Key(ui::kbEnter);
    EXPECT_EQ(Result().fileName, dir_ + "/games.dat");
    // Used again, it comes first once.
    EXPECT_EQ(ui::HistoryCount(kHistoryId), 2);
    EXPECT_EQ(ui::HistoryStr(kHistoryId, 0), dir_ + "/games.dat");
}

TEST_F(FileDialogTest, TypedDirectoryAndDotDotChangeTheDialogsDirectoryOnly) {
    Open();
    TypeLine("sub");
    EXPECT_TRUE(DialogOpen());
    EXPECT_EQ(NameLine(), "*.*");
    EXPECT_EQ(ListRow(0), "../");
    EXPECT_EQ(ListRow(1), "inner.dat");
    EXPECT_EQ(std::filesystem::current_path().string(), dir_);
    // Up again through ".." in the list.
    FocusList();
    Key(ui::kbHome);
    Key(ui::kbEnter);
    EXPECT_EQ(ListRow(5), "sub/");
    // Down by a double click on the subdirectory, then a file taken there.
    DoubleClick({kListX + 1, kListY + 5});
    EXPECT_EQ(ListRow(1), "inner.dat");
    DoubleClick({kListX + 1, kListY + 1});
    const Outcome o = Result();
    EXPECT_EQ(o.fileName, dir_ + "/sub/inner.dat");
    EXPECT_EQ(o.directory, dir_ + "/sub");
    EXPECT_EQ(std::filesystem::current_path().string(), dir_);
}

TEST_F(FileDialogTest, WildcardFiltersAndStarDotStarListsNamesWithoutADot) {
    Open();
    TypeLine("*.dat");
    EXPECT_TRUE(DialogOpen());
    EXPECT_EQ(NameLine(), "*.dat");
    EXPECT_EQ(ListRow(1), "??.dat");
    EXPECT_EQ(ListRow(2), "games.dat");
    EXPECT_EQ(ListRow(3), "sub/") << "directories always show";
    EXPECT_EQ(ListRow(4), "");
    TypeLine("*.*");
    EXPECT_EQ(ListRow(4), "README");
    // A wildcard with a directory lists there.
    TypeLine("sub/*.dat");
    EXPECT_EQ(ListRow(1), "inner.dat");
    Key(ui::kbEsc);
}

struct RefusedCase {
    const char* name;
    std::string typed;
    const char* message;
};

class FileDialogRefusalTest : public FileDialogTest,
                              public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(FileDialogRefusalTest, RefusedWithItsOwnMessageAndTheDialogStaysOpen) {
    Open();
    bool message = false, titled = false;
    WhenAnInnerLoopWaits({ui::TEvent::Key(ui::kbEnter)}, [&] { // its "O~K~"
        message = Find(GetParam().message).x != -1;
        titled = Find("Error").x != -1;
    });
    TypeLine(GetParam().typed);
    EXPECT_TRUE(message) << "no message box";
    EXPECT_TRUE(titled);
    EXPECT_EQ(Find(GetParam().message).x, -1);
    EXPECT_TRUE(DialogOpen());
    EXPECT_FALSE(Ended());
    // The name line has the focus again: a new name can be typed at once.
    TypeLine("games.dat");
    EXPECT_EQ(Result().fileName, dir_ + "/games.dat");
}

INSTANTIATE_TEST_SUITE_P(
    Names, FileDialogRefusalTest,
    ::testing::Values(RefusedCase{"MissingDirectory", "nowhere/x.dat", "Invalid directory."},
                      RefusedCase{"FileAsDirectory", "games.dat/x", "Invalid directory."},
                      RefusedCase{"WildcardInDirectory", "*/x.dat", "Invalid file name."},
                      RefusedCase{"TooLong", std::string(250, 'x'),
                                  "Path longer than 255 characters."}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(FileDialogTest, CancelChangesNothing) {
    Open();
    TypeLine("sub");
    Type("games.dat");
    Click(Find("Cancel"));
    const Outcome o = Result();
    EXPECT_EQ(o.result, ui::cmCancel);
    EXPECT_EQ(o.fileName, "");
    EXPECT_EQ(ui::HistoryCount(kHistoryId), 0);
    EXPECT_EQ(std::filesystem::current_path().string(), dir_);
    // A new dialog starts again in the current directory with "*.*".
    Open();
    EXPECT_EQ(NameLine(), "*.*");
    EXPECT_EQ(ListRow(5), "sub/");
    Key(ui::kbEsc);
    EXPECT_EQ(Result().result, ui::cmCancel);
}

class FileDialogLongListTest : public FileDialogTest {
  protected:
    void SetUp() override {
        FileDialogTest::SetUp();
        ::mkdir("many", 0755);
        for (int i = 0; i < 30; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "many/f%02d", i);
            ScratchDirectory::Write(name, "");
        }
    }
};

// A folder whose listing would take more than the memory budget allows is
// refused before it is read whole: the list stays as it was, and nothing of
// the refused listing stays charged. With room, the listing is charged
// while the list holds it.
TEST_F(FileDialogTest, AFolderThatDoesNotFitIsRefusedAndTheListStaysAsItWas) {
    ::mkdir("big", 0755);
    for (int i = 0; i < 3000; ++i)
        ScratchDirectory::Write("big/partie-mit-einem-langen-namen-" + std::to_string(i), "");
    auto* list = Show(std::make_unique<ui::TFileList>(ui::TRect(1, 1, 31, 11), nullptr));
    list->ReadDirectory(dir_, "*.*");
    const std::size_t shown = list->Entries().size();
    const std::size_t used = base::MemoryBudget::Used();

    base::MemoryBudget::SetLimit(used + (std::size_t{64} << 10));
    EXPECT_THROW(list->ReadDirectory(dir_ + "/big", "*"), std::bad_alloc);
    base::MemoryBudget::ClearLimit();
    EXPECT_EQ(list->Entries().size(), shown);
    EXPECT_EQ(list->Directory(), dir_);
    EXPECT_EQ(base::MemoryBudget::Used(), used);

    list->ReadDirectory(dir_ + "/big", "*");
    EXPECT_EQ(list->Entries().size(), 3001u);
    EXPECT_GT(base::MemoryBudget::Used(), used + 3000 * sizeof(ui::FileEntry));
}

TEST_F(FileDialogLongListTest, KeysAndWheelMoveThroughTwoColumns) {
    Open();
    TypeLine("many");
    FocusList();
    // 31 entries ("..", f00 to f29), 10 rows in each of two columns.
    Key(ui::kbEnd);
    EXPECT_EQ(NameLine(), "f29");
    Key(ui::kbHome);
    EXPECT_EQ(NameLine(), "../");
    EXPECT_EQ(ListRow(0), "../");
    Key(ui::kbRight);
    EXPECT_EQ(NameLine(), "f09");
    Key(ui::kbPgDn); // a page on: 20 entries
    EXPECT_EQ(NameLine(), "f29");
    EXPECT_EQ(ListRow(0), "f19") << "the list scrolled by a column";
    Key(ui::kbPgUp);
    EXPECT_EQ(NameLine(), "f09");
    Key(ui::kbUp);
    EXPECT_EQ(NameLine(), "f08");
    Wheel({kListX + 2, kListY + 2}, 1); // a column on
    EXPECT_EQ(NameLine(), "f18");
    Wheel({kListX + 2, kListY + 2}, -1);
    EXPECT_EQ(NameLine(), "f08");
    // The second column's entries can be clicked.
    Click({kSecondColumnX, kListY + 0});
    EXPECT_EQ(NameLine(), Trim(Text(kSecondColumnX, kListY, 14)));
    Key(ui::kbEsc);
}

} // namespace
} // namespace kalmora::testing
