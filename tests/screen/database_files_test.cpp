// "Laden" and "Speichern" through the file dialog: the whole list to and
// from a file, and files that are not what they should be.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "app/commands.h"
#include "base/memory_budget.h"
#include "games/database_file.h"
#include "games/dialogs/game_database.h"
#include "tests/scratch_directory.h"
#include "tests/screen/app_fixture.h"
#include "ui/views/history_list.h"

namespace kalmora::testing {
namespace {

std::string Slurp(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DatabaseFilesTest : public AppFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.Ok());
        ui::ClearHistory();
        games::DatabaseFileName = "";
        AppFixture::SetUp();
    }
    void AddGames(int n) {
        for (int i = 0; i < n; ++i)
            Games().AppendGame()->Event = "Partie " + std::to_string(i + 1);
    }
    // Opens the file dialog with a menu command, types a name over the
    // selected wildcard and presses Enter.
    void Choose(std::uint16_t command, const std::string& name) {
        Command(command);
        ASSERT_NE(Find(command == app::cmDatabaseLoad ? "Daten laden" : "Daten speichern").y, -1);
        Type(name);
        Key(ui::kbEnter, 13);
    }
    ScratchDirectory scratch_{"kalmora-dbfiles"};
};

TEST_F(DatabaseFilesTest, SaveThenLoadGivesTheSameGamesAndReplacesTheList) {
    AddGames(3);
    Choose(app::cmDatabaseSave, "drei.dat");
    EXPECT_EQ(Find("Daten speichern").y, -1);
    ASSERT_EQ(std::filesystem::file_size("drei.dat"), 648u);
    EXPECT_EQ(Games().Count(), 3u); // saving changes nothing in the list
    EXPECT_NE(games::DatabaseFileName.View().find("drei.dat"), std::string_view::npos);

    AddGames(2);
    Games().CurrentGame = Games().Head();
    Choose(app::cmDatabaseLoad, "drei.dat");
    ASSERT_EQ(Games().Count(), 3u);
    EXPECT_EQ(Games().Tail()->Event, "Partie 3");
    EXPECT_EQ(Games().Tail()->Number, 3);
    EXPECT_EQ(Games().CurrentGame, nullptr);
    EXPECT_EQ(Bells(), 0);
}

TEST_F(DatabaseFilesTest, LoadingClosesTheOpenDatabaseDialogsFirst) {
    AddGames(2);
    Choose(app::cmDatabaseSave, "zwei.dat");
    Command(app::cmGameBrowse);
    ASSERT_TRUE(App().database.GameDialog);
    Choose(app::cmDatabaseLoad, "zwei.dat");
    EXPECT_FALSE(App().database.GameDialog);
    EXPECT_EQ(Find("Ausgabe").y, -1);
    EXPECT_EQ(Games().Count(), 2u);
}

TEST_F(DatabaseFilesTest, MissingFilesAndCancelDoNothingSilently) {
    AddGames(1);
    Choose(app::cmDatabaseLoad, "fehlt.dat");
    EXPECT_EQ(Games().Count(), 1u);
    EXPECT_EQ(Find("Error").y, -1);
    const std::string chosen = games::DatabaseFileName.Str();
    for (std::uint16_t command : {app::cmDatabaseLoad, app::cmDatabaseSave}) {
        Command(command);
        Key(ui::kbEsc, 27);
        EXPECT_EQ(Find("Daten laden").y, -1);
        EXPECT_EQ(Find("Daten speichern").y, -1);
        EXPECT_EQ(games::DatabaseFileName.Str(), chosen);
    }
    EXPECT_EQ(Games().Count(), 1u);
    EXPECT_FALSE(std::filesystem::exists("fehlt.dat"));
}

TEST_F(DatabaseFilesTest, DamagedFilesAreRefusedWithTheListKept) {
    AddGames(2);
    ScratchDirectory::Write("kaputt.dat", std::string(217, 'x'));
    Choose(app::cmDatabaseLoad, "kaputt.dat");
    EXPECT_NE(Find("kaputt.dat").y, -1);
    EXPECT_NE(Find("Vielfaches").y, -1);
    Key(ui::kbEnter, 13);
    EXPECT_EQ(Find("Vielfaches").y, -1);
    EXPECT_EQ(Games().Count(), 2u);

    std::filesystem::resize_file("kaputt.dat", 32768 * games::kGameRecordSize);
    Choose(app::cmDatabaseLoad, "kaputt.dat");
    EXPECT_NE(Find("32767").y, -1);
    Key(ui::kbEnter, 13);
    EXPECT_EQ(Games().Count(), 2u);
}

TEST_F(DatabaseFilesTest, AFailedSaveKeepsTheOldFileAndSaysSo) {
    AddGames(1);
    Choose(app::cmDatabaseSave, "alt.dat");
    const std::string before = Slurp("alt.dat");
    AddGames(99);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    Choose(app::cmDatabaseSave, "alt.dat");
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_NE(Find("alt.dat nicht").y, -1);
    EXPECT_NE(Find("gespeichert:").y, -1);
    EXPECT_NE(Find("Dateigrößengrenze").y, -1);
    Key(ui::kbEnter, 13);
    EXPECT_EQ(Slurp("alt.dat"), before);
    EXPECT_EQ(Games().Count(), 100u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(DatabaseFilesTest, ALoadWithoutMemoryShowsTheBoxAndKeepsListAndDialogs) {
    AddGames(50);
    Choose(app::cmDatabaseSave, "fuenfzig.dat");
    AddGames(1);
    Command(app::cmGameBrowse);
    ASSERT_TRUE(App().database.GameDialog);
    // Room for the file dialog, not for fifty more games.
    base::MemoryBudget::SetLimit(base::MemoryBudget::Used() + base::MemoryBudget::kSafetyPool +
                                 20 * games::kGameRecordSize);
    Choose(app::cmDatabaseLoad, "fuenfzig.dat");
    EXPECT_NE(Find("Nicht genug Speicher").y, -1);
    Key(ui::kbEnter, 13);
    base::MemoryBudget::ClearLimit();
    EXPECT_EQ(Games().Count(), 51u);
    EXPECT_TRUE(App().database.GameDialog);
}

TEST_F(DatabaseFilesTest, ASaveThatCannotCreateItsFileSaysSoToo) {
    AddGames(2);
    std::filesystem::create_symlink("zwei.dat", "eins.dat");
    std::filesystem::create_symlink("eins.dat", "zwei.dat");
    Choose(app::cmDatabaseSave, "eins.dat");
    EXPECT_NE(Find("Datei eins.dat nicht").y, -1);
    EXPECT_NE(Find("Verweise im Kreis.").y, -1);
    EXPECT_NE(Find(" Error ").y, -1);
    EXPECT_NE(Find("OK").y, -1);
    Key(ui::kbEnter, 13);
    EXPECT_EQ(Find("nicht gespeichert").y, -1);
    EXPECT_TRUE(std::filesystem::is_symlink("eins.dat"));
    EXPECT_EQ(Games().Count(), 2u);
}

TEST_F(DatabaseFilesTest, BothDialogsShareTheirHistory) {
    AddGames(1);
    Choose(app::cmDatabaseSave, "eins.dat");
    Command(app::cmDatabaseLoad);
    Key(ui::kbDown); // the name line's history opens on Down
    EXPECT_NE(Find("eins.dat").y, -1);
    Key(ui::kbEsc, 27);
    Key(ui::kbEsc, 27);
}

} // namespace
} // namespace kalmora::testing
