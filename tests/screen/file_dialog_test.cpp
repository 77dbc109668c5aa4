// The file dialog as a person uses it, run modally on the program's desktop
// in a scratch directory: its look, choosing a file by typing, by the list
// (keys and mouse) and by the history, moving between directories, the names
// it refuses with its own message, Cancel, and wildcards.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "base/cp437.h"
#include "tests/scratch_directory.h"
#include "tests/screen/app_fixture.h"
#include "ui/views/desktop.h"
#include "ui/views/file_dialog.h"
#include "ui/views/history_list.h"

namespace kalmora::testing {
namespace {

constexpr std::uint16_t cmTestFileDialog = 9100;
constexpr std::uint8_t kHistoryId = 1;

// What the last run of the dialog gave.
struct Outcome {
    std::uint16_t result = 0;
    std::string fileName;   // GetFileName, code page 437
    std::string fileSystem; // GetFileSystemName, UTF-8
    std::string directory;  // where the dialog was at the end, UTF-8
};

class FileDialogApp : public app::TOpeningApp {
  public:
    using app::TOpeningApp::TOpeningApp;
    std::optional<Outcome> outcome;
    void HandleEvent(ui::TEvent& event) override {
        if (event.what == ui::evCommand && event.message.command == cmTestFileDialog) {
            auto dialog = ValidView(std::make_unique<ui::TFileDialog>(
                "*.*", "Daten laden", "~D~ateiname", ui::fdOKButton, kHistoryId));
            Outcome o;
            o.result = deskTop->ExecView(dialog);
            o.fileName = dialog->GetFileName();
            o.fileSystem = dialog->GetFileSystemName();
            o.directory = dialog->Directory();
            outcome = o;
            ClearEvent(event);
            return;
        }
        app::TOpeningApp::HandleEvent(event);
    }
};

// The dialog, 50 by 20, centred on the desktop of rows 1 to 23.
constexpr int kLeft = 15, kTop = 2;
constexpr ui::TPoint kNameLine{kLeft + 4, kTop + 3}; // its first text column
constexpr ui::TPoint kHistoryArrow{kLeft + 33, kTop + 3};
constexpr int kListX = kLeft + 4, kListY = kTop + 6; // first column's text
constexpr int kSecondColumnX = kLeft + 3 + 16 + 1;
constexpr ui::TPoint kDivider{kLeft + 3 + 15, kTop + 6};
constexpr int kPathRow = kTop + 17, kDetailsRow = kTop + 18, kPaneX = kLeft + 2;
// The unmappable name "日本.dat" shows as "??.dat".
constexpr const char* kUnmappable = "\xE6\x97\xA5\xE6\x9C\xAC.dat";

class FileDialogTest : public AppFixture {
  protected:
    void SetUp() override {
        start_ = false;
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
        Start();
    }
    void TearDown() override {
        AppFixture::TearDown();
        EXPECT_EQ(std::filesystem::current_path().string(), dir_)
            << "the dialog changed the process's directory";
        scratch_.reset();
    }
    std::unique_ptr<app::TOpeningApp> MakeApp(ui::Driver& driver) override {
        return std::make_unique<FileDialogApp>(driver);
    }
    FileDialogApp& TheApp() { return static_cast<FileDialogApp&>(App()); }

    void Open() {
        TheApp().outcome.reset();
        Command(cmTestFileDialog);
        ASSERT_TRUE(DialogOpen()) << "the dialog did not open";
    }
    // The dialog has ended; what it gave.
    Outcome Result() {
        EXPECT_TRUE(TheApp().outcome.has_value()) << "the dialog is still open";
        return TheApp().outcome.value_or(Outcome{});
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

    EXPECT_EQ(Attr(Find("Daten laden").x, kTop), 0x0E) << "title yellow";
    EXPECT_EQ(Attr(kLeft + 3, kTop + 2), 0x0E) << "label yellow";
    EXPECT_EQ(Attr(kNameLine.x + 10, kNameLine.y), 0x12) << "name line green on blue";
    EXPECT_EQ(Attr(kNameLine.x, kNameLine.y), 0x10) << "its selected text black on blue";
    EXPECT_EQ(Attr(kListX, kListY + 2), 0x10) << "file list black on blue";
    EXPECT_EQ(Char(kDivider.x, kDivider.y), 0xB3);
    EXPECT_EQ(Attr(kDivider.x, kDivider.y), 0x0C) << "divider light red";
    EXPECT_EQ(Attr(kPaneX, kPathRow), 0x0D) << "information pane light magenta";
    EXPECT_EQ(Attr(kHistoryArrow.x, kHistoryArrow.y), 0x0E) << "history arrow";
    // The focused entry has the focused colour once the list has the focus.
    FocusList();
    EXPECT_EQ(Attr(kListX, kListY), 0x0E);
    EXPECT_EQ(Attr(kListX, kListY + 1), 0x10);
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
    // The pane shows the focused entry's full path, size and date.
    EXPECT_EQ(Trim(Text(kPaneX, kPathRow, 46)), dir_ + "/games.dat");
    const std::string details = Text(kPaneX, kDetailsRow, 46);
    EXPECT_EQ(details.substr(0, 9), "games.dat");
    EXPECT_NE(details.find("648  "), std::string::npos) << details;
    EXPECT_EQ(details[details.size() - 14], '.') << details; // dd.mm.yyyy hh:mm
    Key(ui::kbEnter);
    EXPECT_EQ(Result().fileName, dir_ + "/games.dat");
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
    Key(ui::kbDown);
    Key(ui::kbEnter);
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
    Click(kHistoryArrow);
    // The pop-up below the name line lists the newest first.
    // Paths wider than the pop-up show their end.
    const ui::TPoint newest = Find("/notes.txt");
    const ui::TPoint older = Find("/games.dat");
    ASSERT_NE(newest.x, -1);
    ASSERT_NE(older.x, -1);
    EXPECT_EQ(newest.y, kNameLine.y + 2);
    EXPECT_EQ(older.y, newest.y + 1);
    EXPECT_EQ(Attr(newest.x, newest.y), 0x10) << "focused entry black on blue";
    EXPECT_EQ(Attr(older.x, older.y), 0x12) << "entries green on blue";
    Key(ui::kbDown);
    Key(ui::kbEnter);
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
    TypeLine(GetParam().typed);
    const ui::TPoint message = Find(GetParam().message);
    ASSERT_NE(message.x, -1) << "no message box";
    EXPECT_NE(Find("Error").x, -1);
    Key(ui::kbEnter); // its "O~K~"
    EXPECT_EQ(Find(GetParam().message).x, -1);
    EXPECT_TRUE(DialogOpen());
    EXPECT_FALSE(TheApp().outcome.has_value());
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
