// A terminal that changes its size: what is open stays as it was, clipped
// while the screen is too small, and whole again once the screen is back;
// the bottom row stays empty throughout.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>

#include "app/commands.h"
#include "tests/scratch_directory.h"
#include "tests/screen/app_fixture.h"
#include "viewer/text_window.h"

namespace kalmora::testing {
namespace {

constexpr std::uint8_t kStatusLine = 0x0A, kDesktopChar = 0xB2;

// A text longer and wider than the window, so that both bars have a range.
std::string ModelText() {
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "Zeile " + std::to_string(i) + " " +
                std::string(static_cast<std::size_t>(i * 3), static_cast<char>('a' + i % 26)) +
                "\r\n";
    return text;
}

class ResizeFixture : public AppFixture {
  public:
    // For the cases' opening steps.
    using AppFixture::Alt;
    using AppFixture::App;
    using AppFixture::Command;
    using AppFixture::Key;
    using AppFixture::Type;

  protected:
    void SetUp() override {
        start_ = false;
        scratch_.emplace("kalmora-resize");
        ASSERT_TRUE(scratch_->Ok()) << "mkdtemp failed: errno " << scratch_->Error();
        ScratchDirectory::Write("Span", ModelText());
        viewer::NextWindowNumber = 1;
        Start();
    }
    void TearDown() override {
        AppFixture::TearDown();
        scratch_.reset();
    }

    // The bottom row shows nothing but the empty status line.
    void ExpectBottomRowEmpty(const std::string& where) {
        const ui::ScreenBuffer s = Screen();
        if (s.Height() == 0) return;
        const int y = s.Height() - 1;
        for (int x = 0; x < s.Width(); ++x) {
            const ui::Cell c = s.At(x, y);
            if (c.ch != ' ' || c.attr != kStatusLine) {
                ADD_FAILURE() << where << ": cell " << x << " of the bottom row shows " << int(c.ch)
                              << " in " << int(c.attr) << "\n"
                              << Row(y);
                return;
            }
        }
    }

    // The cells that differ between two screens of the same size, as text.
    static std::string Differences(const ui::ScreenBuffer& want, const ui::ScreenBuffer& got) {
        std::string out;
        int shown = 0;
        for (int y = 0; y < want.Height(); ++y)
            for (int x = 0; x < want.Width(); ++x)
                if (!(want.At(x, y) == got.At(x, y)) && shown++ < 10)
                    out += "(" + std::to_string(x) + "," + std::to_string(y) +
                           "): " + std::to_string(want.At(x, y).ch) + "/" +
                           std::to_string(want.At(x, y).attr) + " became " +
                           std::to_string(got.At(x, y).ch) + "/" +
                           std::to_string(got.At(x, y).attr) + "\n";
        return out;
    }

    std::optional<ScratchDirectory> scratch_;
};

struct OpenCase {
    const char* name;
    std::function<void(ResizeFixture&)> open;
};

class ShrinkAndGrowBackTest : public ResizeFixture,
                              public ::testing::WithParamInterface<OpenCase> {};

TEST_P(ShrinkAndGrowBackTest, GivesTheSameScreenCellForCell) {
    GetParam().open(*this);
    const ui::ScreenBuffer before = Screen();
    ExpectBottomRowEmpty("80x25");
    for (const ui::TPoint size : {ui::TPoint{80, 12}, ui::TPoint{80, 3}, ui::TPoint{30, 25},
                                  ui::TPoint{3, 3}, ui::TPoint{1, 1}, ui::TPoint{80, 1},
                                  ui::TPoint{2, 25}, ui::TPoint{80, 15}, ui::TPoint{80, 22}}) {
        Resize(size.x, size.y);
        ExpectBottomRowEmpty(std::to_string(size.x) + "x" + std::to_string(size.y));
    }
    Resize(80, 25);
    const ui::ScreenBuffer after = Screen();
    ASSERT_EQ(after.Size(), before.Size());
    EXPECT_EQ(Differences(before, after), "");
    EXPECT_EQ(after.cursorVisible, before.cursorVisible);
    if (before.cursorVisible) {
        EXPECT_EQ(after.cursor, before.cursor);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Views, ShrinkAndGrowBackTest,
    ::testing::Values(OpenCase{"AboutBox", [](ResizeFixture& f) { f.Command(app::cmAbout); }},
                      OpenCase{"MoveInput",
                               [](ResizeFixture& f) {
                                   f.Command(app::cmMoveInput);
                                   f.Type("e4");
                                   f.Key(ui::kbTab);
                               }},
                      OpenCase{"ResultBox",
                               [](ResizeFixture& f) {
                                   f.Command(app::cmMoveInput);
                                   f.Type("e4");
                                   f.Key(ui::kbTab);
                                   f.Type("e5");
                                   f.Key(ui::kbEnter);
                               }},
                      OpenCase{"TextWindow",
                               [](ResizeFixture& f) {
                                   f.Command(app::cmFirstOpening);
                                   f.Key(ui::kbPgDn);
                                   f.Key(ui::kbRight);
                               }},
                      OpenCase{"OpenMenu",
                               [](ResizeFixture& f) {
                                   f.Alt('e');
                                   for (int i = 0; i < 15; ++i)
                                       f.Key(ui::kbDown);
                               }},
                      OpenCase{"FileDialog",
                               [](ResizeFixture& f) { f.Command(app::cmDatabaseLoad); }},
                      OpenCase{"GameEntry",
                               [](ResizeFixture& f) {
                                   f.Command(app::cmGameNew);
                                   f.Type("Wien 1873");
                               }},
                      OpenCase{"BrowseBesideTextWindow",
                               [](ResizeFixture& f) {
                                   f.Command(app::cmFirstOpening);
                                   f.App().database.gameList.AppendGame()->Event = "Wien 1873";
                                   f.Command(app::cmGameBrowse);
                                   f.Key(ui::kbTab);
                               }},
                      OpenCase{"MenuOverTextWindow",
                               [](ResizeFixture& f) {
                                   f.Command(app::cmFirstOpening);
                                   f.Alt('k');
                               }}),
    [](const ::testing::TestParamInfo<OpenCase>& p) { return std::string(p.param.name); });

using MenuRoomTest = ResizeFixture;

// At 40x12 the "~e~4" box has room for eight of its twenty entries: it
// scrolls so that the selected one is seen, and its edge stays above the
// status line.
TEST_F(MenuRoomTest, ATallMenuShowsWhatFitsAndKeepsTheSelectionInSight) {
    Resize(40, 12);
    Alt('e');
    EXPECT_EQ(Text(1, 10, 1), "└");
    EXPECT_NE(Row(9).find("Russisch"), std::string::npos) << Row(9); // entry 8 of 20
    for (int i = 0; i < 15; ++i)
        Key(ui::kbDown);
    EXPECT_NE(Row(9).find("Aljechin-Verteidigung"), std::string::npos) << Row(9);
    EXPECT_EQ(Text(1, 10, 1), "└");
    ExpectBottomRowEmpty("40x12");
    Key(ui::kbEnter);
    EXPECT_NE(Find("Alje").y, -1) << "the seen entry can be chosen";
}

TEST_F(MenuRoomTest, AnEntryOutOfSightCannotBeChosen) {
    // Four rows leave the box its top and bottom edge and no entry.
    Resize(80, 4);
    Alt('e');
    Key(ui::kbEnter);
    Resize(80, 25);
    EXPECT_NE(Find("Spanisch").y, -1) << "the menu is still open";
    Key(ui::kbEsc);
    Key(ui::kbEsc);
    EXPECT_EQ(Char(40, 12), kDesktopChar) << "no window was opened";
}

using WindowFollowTest = ResizeFixture;

// A text window follows the desktop: its frame, icons and bars stay at
// their places whatever the width.
TEST_F(WindowFollowTest, FrameAndBarsFollowTheDesktop) {
    Command(app::cmFirstOpening);
    Resize(30, 25);
    EXPECT_EQ(Text(0, 1, 1), "╔");
    EXPECT_EQ(Text(29, 1, 1), "╗");
    EXPECT_EQ(Text(29, 23, 1), "┘") << "the resize corner";
    EXPECT_EQ(Text(29, 2, 1), "▲");
    EXPECT_EQ(Text(29, 22, 1), "▼");
    EXPECT_EQ(Text(2, 23, 1), "◄");
    EXPECT_EQ(Text(27, 23, 1), "►");
    ExpectBottomRowEmpty("30x25");
}

// Random sizes from 1x1 to 300x100 and random keys, mouse presses and
// commands: nothing crashes (the sanitizers watch the run) and every step
// keeps the bottom row empty.
TEST_F(WindowFollowTest, RandomSizesAndKeysKeepTheScreenWhole) {
    std::mt19937 random(20261222);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const std::uint16_t keys[] = {ui::kbUp,    ui::kbDown, ui::kbLeft,      ui::kbRight,
                                  ui::kbPgUp,  ui::kbPgDn, ui::kbHome,      ui::kbEnd,
                                  ui::kbEnter, ui::kbEsc,  ui::kbTab,       ui::kbCtrlPgDn,
                                  ui::kbBack,  ui::kbDel,  ui::kbCtrlA + 4, ui::kbCtrlA + 23};
    const std::uint16_t commands[] = {app::cmAbout, app::cmMoveInput, app::cmFirstOpening};
    for (int step = 0; step < 300; ++step) {
        switch (pick(0, 5)) {
        case 0:
            Resize(pick(1, 300), pick(1, 100));
            break;
        case 1:
            // Not "~K~almora", whose "Exit" would end the run.
            Alt("edias"[pick(0, 4)]);
            break;
        case 2:
            Command(commands[pick(0, 2)]);
            break;
        case 3: {
            const ui::TPoint s = Screen().Size();
            Click({pick(0, s.x - 1), pick(0, s.y - 1)});
            break;
        }
        default:
            Key(keys[pick(0, 15)]);
            break;
        }
        ExpectBottomRowEmpty("step " + std::to_string(step));
        if (HasFailure()) return;
    }
}

} // namespace
} // namespace kalmora::testing
