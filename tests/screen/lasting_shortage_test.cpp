// Memory that runs short and stays short: from the n-th allocation of a
// step on, every allocation gets only what was freed since, for n = 0, 1,
// ... until the step no longer reaches the shortage. Swept over a resize,
// opening every menu, the file dialogs and every command. While memory is
// short the program must keep answering (Esc closes what the step left
// open); once it is back, the list, the dialogs, the menu bar and the text
// cursor are as they were, and the screen takes the terminal's size.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "games/dialogs/game_database.h"
#include "tests/scratch_directory.h"
#include "tests/screen/app_fixture.h"
#include "tests/screen/failing_allocation.h"
#include "ui/views/desktop.h"
#include "ui/views/history_list.h"
#include "ui/views/menu_bar.h"

namespace kalmora::testing {
namespace {

// Handled by nothing: they carry the arming to the program's thread, and
// make it take one more event.
constexpr std::uint16_t cmTestShort = 2997;
constexpr std::uint16_t cmTestNothing = 2996;
constexpr long kMostAllocations = 20000;
// How long the program may take to come back for input.
constexpr int kAnswerMs = 5000;

class ShortApp : public app::TOpeningApp {
  public:
    using app::TOpeningApp::TOpeningApp;
    // Every loop, modal ones too, takes its events here.
    void GetEvent(ui::TEvent& event) override {
        app::TOpeningApp::GetEvent(event);
        if (event.what != ui::evCommand) return;
        if (event.message.command == cmTestShort) {
            RunShortAfter(armed);
        } else if (event.message.command == cmTestNothing) {
            met = AllocationFailed();
            FailAllocationAfter(-1);
        } else {
            return;
        }
        event.what = ui::evNothing;
    }
    std::atomic<long> armed{-1};
    // Whether an allocation failed between the arming and the next
    // cmTestNothing.
    std::atomic<bool> met{false};
};

class LastingShortageTest : public AppFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.Ok());
        // The texts, so that the commands read them as they would.
        for (const auto& entry : std::filesystem::directory_iterator(KALMORA_DATA_DIR))
            if (entry.is_regular_file())
                std::filesystem::copy_file(entry.path(), entry.path().filename());
        ui::ClearHistory();
        writeScreen_ = true;
        AppFixture::SetUp();
        for (int i = 0; i < 3; ++i)
            Games().AppendGame()->Event = "Partie " + std::to_string(i + 1);
    }
    void TearDown() override {
        LiftShortage();
        AppFixture::TearDown();
    }
    std::unique_ptr<app::TOpeningApp> MakeApp(ui::Driver& driver) override {
        return std::make_unique<ShortApp>(driver);
    }
    ShortApp& Short() { return static_cast<ShortApp&>(App()); }

    // A program that does not come back for input is a loop without
    // progress: the shortage is lifted so that it can end, and the test
    // fails.
    void Settle() override {
        if (WaitIdle(kAnswerMs)) return;
        LiftShortage();
        answered_ = false;
        ASSERT_TRUE(WaitIdle(kAnswerMs)) << "the program never came back, memory or not";
    }

    std::string ScreenText() const {
        std::string text;
        for (int y = 0; y < Screen().Height(); ++y)
            text += Row(y) + "\n";
        return text;
    }
    bool Shows(std::string_view text) const { return Find(text).y != -1; }
    bool MenuRunning() const { return ui::TProgram::menuBar->Running(); }
    // Whatever the step left open: boxes, dialogs, a running menu.
    void CloseAll() {
        for (int i = 0; i < 6 && (ui::ModalDepth() > 1 || MenuRunning()); ++i)
            Key(ui::kbEsc, 27);
    }

    // The allocations a step is short from: every one at first, then
    // further apart.
    static long NextPoint(long n) { return n < 40 ? n + 1 : n + n / 8; }

    // `prepare` runs with memory; `step` from the arming on; `lists` tells
    // whether the list after the step may stand (it is as before unless the
    // step may change it); `after` checks more and puts things back.
    void Sweep(const std::function<void()>& prepare, const std::function<void()>& step,
               const std::function<bool(const std::vector<std::string>&,
                                        const std::vector<std::string>&)>& lists,
               const std::function<void(long)>& after) {
        for (long n = 0; n < kMostAllocations; n = NextPoint(n)) {
            prepare();
            if (::testing::Test::HasFatalFailure()) return;
            const std::vector<std::string> before = Events();
            Short().armed = n;
            Command(cmTestShort);
            step();
            CloseAll();
            ASSERT_TRUE(answered_) << "no answer while memory was short, allocation " << n;
            EXPECT_EQ(ui::ModalDepth(), 1) << "allocation " << n << "\n" << ScreenText();
            EXPECT_FALSE(MenuRunning()) << "allocation " << n << "\n" << ScreenText();
            LiftShortage();
            Command(cmTestNothing);
            ASSERT_FALSE(Finished()) << "allocation " << n;
            const bool met = Short().met;
            CloseAll();
            EXPECT_TRUE(lists(before, Events())) << "allocation " << n;
            EXPECT_TRUE(FormsAreTheDatabases()) << "allocation " << n;
            EXPECT_NE(Row(0).find("Datenbank"), std::string::npos) << "allocation " << n;
            after(n);
            if (::testing::Test::HasFailure() || !met) return;
        }
        FAIL() << "the step never got past its allocations";
    }

    static bool Unchanged(const std::vector<std::string>& before,
                          const std::vector<std::string>& now) {
        return before == now;
    }

    // The dialogs the buttons' commands go to, opened with memory.
    games::TGameForm* Browse() {
        if (!Db().GameDialog) Command(app::cmGameBrowse);
        return Db().GameDialog.Get();
    }
    games::TGameForm* Search() {
        if (!Db().SearchDialog) Command(app::cmGameSearch);
        return Db().SearchDialog.Get();
    }
    games::TGameForm* Found() {
        if (!Db().FoundDialog) {
            Search();
            ui::TEvent e;
            e.what = ui::evCommand;
            e.message = {app::cmSearchOk, Db().SearchDialog.Get()};
            Send(e);
            Settle();
        }
        return Db().FoundDialog.Get();
    }

    ScratchDirectory scratch_{"kalmora-lasting-shortage"};
    bool answered_ = true;
};

TEST_F(LastingShortageTest, AResizeKeepsTheOldSizeAndTakesTheNewOneOnceMemoryIsBack) {
    Command(app::cmGameBrowse);
    // A size not had before each time, so that nothing of it is held yet.
    ui::TPoint size;
    Sweep([] {},
          [&] {
              size = {Screen().Width() + 2, Screen().Height() + 1};
              const int bells = Bells();
              Resize(size.x, size.y);
              // Refused: the old size, and the bell.
              if (Screen().Width() != size.x) {
                  EXPECT_GT(Bells(), bells);
              }
          },
          Unchanged,
          [&](long n) {
              EXPECT_EQ(Screen().Width(), size.x) << "allocation " << n;
              EXPECT_EQ(Screen().Height(), size.y) << "allocation " << n;
              EXPECT_EQ(Char(size.x - 1, size.y - 2), 0xB2) << "allocation " << n;
              EXPECT_TRUE(Shows(" Ausgabe ")) << "allocation " << n;
          });
}

// A screen wider than a row buffer holds, with a text window on it, drawn
// whole again while no allocation at all succeeds: its rows come from those
// kept for its width, and the screen writer repaints from what it holds.
TEST_F(LastingShortageTest, AWideScreenIsDrawnWholeWithNoMemoryAtAll) {
    Resize(300, 60);
    Command(app::cmShowGames);
    ASSERT_TRUE(Shows("partien.dat"));
    Short().armed = 0;
    Command(cmTestShort);
    const int flushes = Flushes();
    // The same size again: everything is drawn anew.
    Resize(300, 60);
    EXPECT_GT(Flushes(), flushes);
    EXPECT_EQ(Screen().Width(), 300);
    EXPECT_TRUE(Shows("partien.dat"));
    LiftShortage();
    Command(cmTestNothing);
    EXPECT_FALSE(Short().met) << "drawing took memory";
}

TEST_F(LastingShortageTest, EveryMenuOpensOrNotAndLeavesTheBarAndTheCursorAsTheyWere) {
    for (const char letter : {'e', 'd', 'i', 'a', 's', 'k'}) {
        Sweep(
            [&] {
                // A form whose input line shows the text cursor.
                if (!Db().SearchDialog) Command(app::cmGameSearch);
                ASSERT_TRUE(Screen().cursorVisible);
            },
            [&] {
                Alt(letter);
                Key(ui::kbDown);
            },
            Unchanged,
            [&](long n) { EXPECT_TRUE(Screen().cursorVisible) << letter << ", allocation " << n; });
    }
}

TEST_F(LastingShortageTest, TheFileDialogsOpenOrNotAndCloseWithEsc) {
    for (const std::uint16_t command : {app::cmDatabaseLoad, app::cmDatabaseSave}) {
        Sweep([] {},
              [&] {
                  Command(command);
                  Type("partie");
              },
              Unchanged, [](long) {});
    }
}

TEST_F(LastingShortageTest, EveryCommandEndsWithTheListAndItsDialogsWhole) {
    // The commands of the menus, and those of the database dialogs' buttons
    // sent as their buttons send them, each to the dialog it belongs to.
    enum class To { Program, Browse, Search, Found };
    struct Case {
        std::uint16_t command;
        To dialog;
    };
    const Case cases[] = {
        {app::cmFirstOpening, To::Program}, {app::cmLastOpening, To::Program},
        {app::cmAbout, To::Program},        {app::cmMoveInput, To::Program},
        {app::cmShowGames, To::Program},    {app::cmGameNew, To::Program},
        {app::cmGameBrowse, To::Program},   {app::cmGameSearch, To::Program},
        {app::cmBrowseOk, To::Browse},      {app::cmBrowseCancel, To::Browse},
        {app::cmShowGameFile, To::Browse},  {app::cmBrowseNext, To::Browse},
        {app::cmBrowseDelete, To::Browse},  {app::cmSearchOk, To::Search},
        {app::cmSearchCancel, To::Search},  {app::cmFoundOk, To::Found},
        {app::cmFoundCancel, To::Found},    {app::cmFoundNext, To::Found},
        {app::cmFoundDelete, To::Found},
    };
    const std::vector<std::string> games = Events();
    for (const Case& c : cases) {
        games::TGameForm* form = nullptr;
        Sweep(
            [&] {
                if (Events() != games) {
                    games::GameList list;
                    for (const std::string& e : games)
                        list.AppendGame()->Event = e;
                    Db().ReplaceGames(list);
                }
                form = c.dialog == To::Browse   ? Browse()
                       : c.dialog == To::Search ? Search()
                       : c.dialog == To::Found  ? Found()
                                                : nullptr;
                if (c.dialog != To::Program) {
                    ASSERT_NE(form, nullptr);
                }
            },
            [&] {
                ui::TEvent e;
                e.what = ui::evCommand;
                e.message = {c.command, form};
                Send(e);
                Settle();
            },
            [&](const std::vector<std::string>& before, const std::vector<std::string>& now) {
                if (now == before) return true;
                // A new game's blank record, or one game deleted.
                if (c.command == app::cmGameNew)
                    return now.size() == before.size() + 1 && now.back().empty();
                return (c.command == app::cmBrowseDelete || c.command == app::cmFoundDelete) &&
                       now.size() + 1 == before.size();
            },
            [&](long n) { EXPECT_FALSE(Finished()) << c.command << ", allocation " << n; });
    }
}

} // namespace
} // namespace kalmora::testing
