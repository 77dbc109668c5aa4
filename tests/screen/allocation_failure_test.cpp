// Memory running out at every single allocation of a database command, one
// after another: each time the command ends in the out-of-memory box or
// succeeds, the program goes on, the list is whole, and every dialog on the
// desktop is one that its buttons still reach.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "games/database_file.h"
#include "games/dialogs/game_database.h"
#include "tests/scratch_directory.h"
#include "tests/screen/app_fixture.h"
#include "tests/screen/failing_allocation.h"
#include "tests/write_games.h"
#include "ui/views/desktop.h"
#include "ui/views/history_list.h"

namespace kalmora::testing {
namespace {

// Handled by nothing: it only carries the disarming to the program's thread.
constexpr std::uint16_t cmTestDisarm = 2999;
constexpr long kDisarm = -2;
// More allocations than any of the commands makes.
constexpr long kMostAllocations = 5000;

// Arms the chosen failure on the program's own thread, at the next command.
class FailingApp : public app::TOpeningApp {
  public:
    using app::TOpeningApp::TOpeningApp;
    // Every loop, modal ones too, takes its events here.
    void GetEvent(ui::TEvent& event) override {
        app::TOpeningApp::GetEvent(event);
        if (event.what != ui::evCommand) return;
        if (event.message.command == cmTestDisarm) {
            failed = AllocationFailed();
            FailAllocationAfter(-1);
            event.what = ui::evNothing;
            return;
        }
        const long n = armed.exchange(-1);
        if (n >= 0) FailAllocationAfter(n);
    }
    std::atomic<long> armed{-1};
    std::atomic<bool> failed{false};
};

class AllocationFailureTest : public AppFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.Ok());
        ui::ClearHistory();
        AppFixture::SetUp();
    }
    std::unique_ptr<app::TOpeningApp> MakeApp(ui::Driver& driver) override {
        return std::make_unique<FailingApp>(driver);
    }
    FailingApp& Failing() { return static_cast<FailingApp&>(App()); }

    void AddGames(int n) {
        for (int i = 0; i < n; ++i)
            Games().AppendGame()->Event = "Partie " + std::to_string(i + 1);
    }
    bool Shows(std::string_view text) const { return Find(text).y != -1; }
    void CloseBoxes() {
        // The out-of-memory box, and any other error box.
        for (int i = 0; i < 3 && Shows(" Error "); ++i)
            Key(ui::kbEnter, 13);
        EXPECT_FALSE(Shows(" Error "));
    }

    // Runs `step` with the n-th allocation from its first command on failing,
    // for n = 0, 1, ... until the step no longer reaches the failure; `after`
    // closes what the step left open and checks what must hold.
    void Sweep(const std::function<void()>& prepare, const std::function<void()>& step,
               const std::function<void(long)>& after) {
        for (long n = 0; n < kMostAllocations; ++n) {
            prepare();
            Failing().armed = n;
            step();
            Failing().armed = kDisarm;
            Command(cmTestDisarm);
            const bool failed = Failing().failed;
            CloseBoxes();
            ASSERT_FALSE(Finished()) << "allocation " << n;
            after(n);
            ASSERT_TRUE(DialogsReachable()) << "allocation " << n;
            if (::testing::Test::HasFatalFailure() || !failed) return;
        }
        FAIL() << "the command never got past its allocations";
    }

    // Every game form on the desktop is the one its field designates, no
    // modal dialog stands there without its loop, and the program's own
    // loop is the only one running.
    bool DialogsReachable() {
        if (ui::ModalDepth() != 1) return false;
        for (const auto& view : ui::TProgram::deskTop->Subviews())
            if (view->ClassName() == "TFileDialog") return false;
        return FormsAreTheDatabases();
    }

    ScratchDirectory scratch_{"kalmora-failing-allocation"};
};

TEST_F(AllocationFailureTest, EntryLeavesNoBlankGameUnlessItsFormWasShown) {
    AddGames(2);
    bool shown = false;
    Sweep([] {},
          [&] {
              Command(app::cmGameNew);
              shown = Shows(" Eingabe ");
          },
          [&](long n) {
              if (Shows(" Eingabe ")) {
                  shown = true;
                  Key(ui::kbEsc, 27);
                  CloseBoxes();
              }
              ASSERT_FALSE(Shows(" Eingabe ")) << "allocation " << n;
              ASSERT_EQ(Games().Count(), shown ? 3u : 2u) << "allocation " << n;
              if (shown) {
                  Games().CurrentGame = Games().Tail();
                  Games().DeleteCurrentGame();
              }
          });
}

TEST_F(AllocationFailureTest, BrowseButtonsLeaveTheListAndADialogThatWorks) {
    AddGames(3);
    for (const std::uint16_t command :
         {app::cmGameBrowse, app::cmBrowseNext, app::cmBrowseDelete, app::cmGameSearch}) {
        Sweep(
            [&] {
                if (!Db().GameDialog || command == app::cmBrowseNext) {
                    Games().Head()->Event = "Partie 1";
                    Command(app::cmGameBrowse);
                    if (command == app::cmBrowseNext) Type("getippt");
                }
                ASSERT_TRUE(Db().GameDialog);
            },
            [&] {
                // The button's own command, sent as its button sends it.
                ui::TEvent e;
                e.what = ui::evCommand;
                e.message = {command, Db().GameDialog.Get()};
                Send(e);
                Settle();
            },
            [&](long n) {
                // A deletion takes one game, and its numbers stay in order.
                const std::size_t count = Games().Count();
                EXPECT_TRUE(count == 3u || (command == app::cmBrowseDelete && count == 2u)) << n;
                // A game is deleted only together with the browse dialog
                // that goes on at the first game.
                if (count == 2u) {
                    EXPECT_TRUE(Db().GameDialog) << "allocation " << n;
                }
                // "Nächste" stores only when it shows the next game.
                if (command == app::cmBrowseNext && Games().Head()->Event == "getippt") {
                    EXPECT_TRUE(Db().GameDialog && Db().GameDialog->Game() != Games().Head())
                        << "allocation " << n;
                }
                int number = 0;
                for (const games::TGameRecord* r = Games().Head(); r; r = r->Next)
                    EXPECT_EQ(r->Number, ++number) << n;
                while (Games().Count() < 3)
                    Games().AppendGame()->Event = "Partie neu";
                if (Db().SearchDialog) Key(ui::kbEsc, 27);
            });
    }
}

TEST_F(AllocationFailureTest, SearchOkLeavesTheListAndADialogThatWorks) {
    AddGames(3);
    Sweep(
        [&] {
            if (!Db().SearchDialog) Command(app::cmGameSearch);
            ASSERT_TRUE(Db().SearchDialog);
        },
        [&] {
            ui::TEvent e;
            e.what = ui::evCommand;
            e.message = {app::cmSearchOk, Db().SearchDialog.Get()};
            Send(e);
            Settle();
        },
        [&](long n) {
            EXPECT_EQ(Games().Count(), 3u) << n;
            // The empty query finds the first game: the form closes only
            // together with the found dialog's opening.
            EXPECT_TRUE(Db().SearchDialog || Db().FoundDialog) << "allocation " << n;
        });
}

TEST_F(AllocationFailureTest, LoadGivesTheWholeFileOrKeepsTheWholeList) {
    std::vector<games::TGameRecord> records(100);
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].Event = "Geladen " + std::to_string(i);
    ASSERT_EQ(kalmora::testing::WriteGames("hundert.dat", records), files::FileReplace::Replaced);
    AddGames(2);
    const std::vector<std::string> before = Events();
    Sweep([] {},
          [&] {
              Command(app::cmDatabaseLoad);
              if (Shows("Daten laden")) {
                  Type("hundert.dat");
                  Key(ui::kbEnter, 13);
              }
          },
          [&](long n) {
              CloseBoxes();
              if (Shows("Daten laden")) Key(ui::kbEsc, 27);
              CloseBoxes();
              const std::size_t count = Games().Count();
              ASSERT_TRUE(count == 100u ? Events()[99] == "Geladen 99" : Events() == before) << n;
              if (count == 100u) {
                  games::GameList old;
                  for (const std::string& e : before)
                      old.AppendGame()->Event = e;
                  Db().ReplaceGames(old);
              }
          });
}

TEST_F(AllocationFailureTest, SaveWritesTheWholeListOrSaysItDidNot) {
    AddGames(3);
    Sweep([] { std::filesystem::remove("drei.dat"); },
          [&] {
              Command(app::cmDatabaseSave);
              if (Shows("Daten speichern")) {
                  Type("drei.dat");
                  Key(ui::kbEnter, 13);
              }
          },
          [&](long n) {
              CloseBoxes();
              if (Shows("Daten speichern")) Key(ui::kbEsc, 27);
              CloseBoxes();
              EXPECT_EQ(Games().Count(), 3u) << n;
              std::error_code ec;
              const auto size = std::filesystem::file_size("drei.dat", ec);
              EXPECT_TRUE(ec || size == 3 * games::kGameRecordSize) << n;
          });
}

// Handled by nothing: it only arms the failure before a resize.
constexpr std::uint16_t cmTestArm = 2998;

TEST_F(AllocationFailureTest, AResizeWithoutMemoryKeepsTheScreenWhole) {
    AddGames(1);
    Command(app::cmGameBrowse);
    Sweep([] {},
          [&] {
              Command(cmTestArm);
              Resize(120, 40);
          },
          [&](long n) {
              Resize(80, 25);
              EXPECT_EQ(Char(79, 23), 0xB2) << "allocation " << n;
              EXPECT_EQ(Row(0).find("e4"), 2u) << "allocation " << n;
              EXPECT_TRUE(Shows(" Ausgabe ")) << "allocation " << n;
          });
}

} // namespace
} // namespace kalmora::testing
