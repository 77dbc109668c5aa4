// Text windows as a person sees and handles them: the frame with title,
// number and icons, the text, the scroll bars, the keys and the mouse.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/commands.h"
#include "base/cp437.h"
#include "base/memory_budget.h"
#include "openings/catalogue.h"
#include "openings/dialogs/catalogue_commands.h"
#include "tests/child_process.h"
#include "tests/scratch_directory.h"
#include "tests/screen/app_fixture.h"
#include "viewer/next_text_file.h"
#include "viewer/text_window.h"

namespace kalmora::testing {
namespace {

namespace fs = std::filesystem;

// A command of the test program alone: shows ViewFileName as it stands, as
// the games database's file button will.
constexpr std::uint16_t cmTestShowFile = 900;

class ShowFileApp : public app::TOpeningApp {
  public:
    using app::TOpeningApp::TOpeningApp;
    void HandleEvent(ui::TEvent& event) override {
        if (event.what == ui::evCommand && event.message.command == cmTestShowFile) {
            ShowTextFile();
            ClearEvent(event);
            return;
        }
        app::TOpeningApp::HandleEvent(event);
    }
};

// Where a window over the whole 80 by 25 screen puts things.
constexpr int kTop = 1, kBottom = 23, kRight = 79;
constexpr int kInnerX = 1, kInnerY = 2, kInnerW = 78, kInnerH = 21;
constexpr ui::TPoint kCloseIcon{3, kTop}, kZoomIcon{kRight - 3, kTop}, kNumber{kRight - 6, kTop};
constexpr ui::TPoint kUpArrow{kRight, kInnerY}, kDownArrow{kRight, kBottom - 1};
constexpr ui::TPoint kLeftArrow{2, kBottom}, kRightArrow{kRight - 2, kBottom};
constexpr std::uint8_t kFrameColor = 0x08, kTextColor = 0x0F, kDesktopChar = 0xB2;

// 100 lines of varied length: every 13th is empty, line 3 is wider than the
// window, and each line tells its number.
std::vector<std::string> ModelLines() {
    std::vector<std::string> lines;
    for (int i = 0; i < 100; ++i) {
        std::string line;
        if (i == 3) {
            for (int c = 0; c < 200; ++c)
                line.push_back(static_cast<char>('0' + c % 10));
        } else if (i % 13 != 0) {
            line =
                "Zeile " + std::to_string(i) + " " +
                std::string(static_cast<std::size_t>(i % 7 * 10), static_cast<char>('a' + i % 26));
        }
        lines.push_back(line);
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

class TextWindowTest : public AppFixture {
  protected:
    void SetUp() override {
        start_ = false;
        scratch_.emplace("kalmora-windows");
        ASSERT_TRUE(scratch_->Ok()) << "mkdtemp failed: errno " << scratch_->Error();
        // Every test counts its windows from the start of a run.
        viewer::NextWindowNumber = 1;
        lines_ = ModelLines();
        Write("Span", Joined(lines_));
    }
    void TearDown() override {
        AppFixture::TearDown();
        scratch_.reset();
    }
    std::unique_ptr<app::TOpeningApp> MakeApp(ui::Driver& driver) override {
        return std::make_unique<ShowFileApp>(driver);
    }

    static void Write(const std::string& utf8Name, const std::string& content) {
        ScratchDirectory::Write(utf8Name, content);
    }
    // Presses at one point, moves to another and lets go there.
    void DragFromTo(ui::TPoint from, ui::TPoint to) {
        Press(from);
        Drag(to);
        Release(to);
    }

    // Shows a file by its code page 437 name through ShowTextFile.
    void Show(std::string_view cp437Name) {
        viewer::ViewFileName = cp437Name;
        Command(cmTestShowFile);
    }
    void OpenSpan() {
        Start();
        Command(app::cmFirstOpening); // "Spanisch"
    }

    // The viewer's rows show lines_ scrolled by (dx, dy); rows past the
    // text and columns past a line are blank.
    void ExpectView(int dx, int dy, int x0 = kInnerX, int y0 = kInnerY, int w = kInnerW,
                    int h = kInnerH) {
        for (int r = 0; r < h; ++r) {
            std::string expected;
            const auto index = static_cast<std::size_t>(dy) + static_cast<std::size_t>(r);
            if (index < lines_.size() && static_cast<std::size_t>(dx) < lines_[index].size())
                expected =
                    lines_[index].substr(static_cast<std::size_t>(dx), static_cast<std::size_t>(w));
            expected.resize(static_cast<std::size_t>(w), ' ');
            ASSERT_EQ(Text(x0, y0 + r, w), expected)
                << "row " << r << " at (" << dx << ", " << dy << ")";
        }
    }

    bool DesktopAt(ui::TPoint p) const { return Char(p.x, p.y) == kDesktopChar; }

    std::optional<ScratchDirectory> scratch_;
    std::vector<std::string> lines_;
};

TEST_F(TextWindowTest, WindowCoversTheDesktopWithTitleNumberIconsAndBars) {
    OpenSpan();
    EXPECT_EQ(Text(0, kTop, 1), "╔");
    EXPECT_EQ(Text(kRight, kTop, 1), "╗");
    EXPECT_EQ(Text(0, kBottom, 1), "╚");
    EXPECT_EQ(Text(37, kTop, 6), " Span ");
    EXPECT_EQ(Text(kNumber.x, kTop, 1), "1");
    EXPECT_EQ(Text(2, kTop, 3), "[■]");
    // Already as large as the desktop: the icon offers the way back.
    EXPECT_EQ(Text(kZoomIcon.x - 1, kTop, 3), "[↕]");
    // Resize handle in the lower right corner.
    EXPECT_EQ(Text(kRight - 1, kBottom, 2), "─┘");
    EXPECT_EQ(Text(kUpArrow.x, kUpArrow.y, 1), "▲");
    EXPECT_EQ(Text(kRight, kInnerY + 1, 1), "■");
    EXPECT_EQ(Text(kRight, kInnerY + 2, 1), "▒");
    EXPECT_EQ(Text(kDownArrow.x, kDownArrow.y, 1), "▼");
    EXPECT_EQ(Text(kLeftArrow.x, kBottom, 3), "◄■▒");
    EXPECT_EQ(Text(kRightArrow.x, kBottom, 1), "►");
    ExpectView(0, 0);
    // Dark gray on black for frame, icons and bars; white on black for text.
    EXPECT_EQ(Attr(0, kTop), kFrameColor);
    EXPECT_EQ(Attr(38, kTop), kFrameColor);
    EXPECT_EQ(Attr(3, kTop), kFrameColor);
    EXPECT_EQ(Attr(kRight, kInnerY + 5), kFrameColor);
    EXPECT_EQ(Attr(kUpArrow.x, kUpArrow.y), kFrameColor);
    EXPECT_EQ(Attr(kLeftArrow.x + 1, kBottom), kFrameColor);
    EXPECT_EQ(Attr(kInnerX, kInnerY + 1), kTextColor);
    EXPECT_EQ(Attr(kInnerX + 70, kInnerY + 1), kTextColor); // blank behind a short line
}

TEST_F(TextWindowTest, OpensThroughTheMenu) {
    Start();
    Alt('e');
    Key(ui::kbEnter, 13);
    EXPECT_EQ(Text(37, kTop, 6), " Span ");
    ExpectView(0, 0);
}

TEST_F(TextWindowTest, PartienOpensItsFileInTheSameKindOfWindow) {
    Write("partien.dat", "Partie 1\r\n");
    Start();
    Command(app::cmShowGames);
    EXPECT_NE(Text(0, kTop, 80).find(" partien.dat "), std::string::npos);
    EXPECT_EQ(Text(kNumber.x, kTop, 1), "1");
    EXPECT_EQ(Text(kInnerX, kInnerY, 9), "Partie 1 ");
}

TEST_F(TextWindowTest, MissingFileShowsOnlyTheBoxAndUsesUpItsNumber) {
    fs::remove("Span");
    Write("Koen", "1.e4 e5 2.f4\r\n");
    Start();
    Command(app::cmFirstOpening);
    EXPECT_NE(Find("Cannot open file Span.").y, -1);
    EXPECT_NE(Find(" Error ").y, -1);
    EXPECT_NE(Find("OK").y, -1);
    Key(ui::kbEnter, 13);
    EXPECT_EQ(Find("Cannot open file").y, -1);
    for (int y = kTop; y <= kBottom; ++y)
        ASSERT_TRUE(DesktopAt({40, y})) << "row " << y;
    EXPECT_EQ(Bells(), 0);

    Command(app::cmFirstOpening + 1); // "Königsgambit"
    EXPECT_EQ(Text(37, kTop, 6), " Koen ");
    EXPECT_EQ(Text(kNumber.x, kTop, 1), "2");
}

TEST_F(TextWindowTest, NameInTheErrorBoxIsShownAsItStands) {
    Start();
    Show("a%s~b~");
    EXPECT_NE(Find("Cannot open file a%s~b~.").y, -1);
    Key(ui::kbEnter, 13);
    Show("K\x94nig");
    EXPECT_NE(Find("Cannot open file König.").y, -1);
}

TEST_F(TextWindowTest, LongNameIsCutTo79Characters) {
    Write(std::string(79, 'n'), "gefunden\r\n");
    Start();
    Show(std::string(100, 'n'));
    EXPECT_EQ(Find("Cannot open file").y, -1);
    EXPECT_EQ(Text(kInnerX, kInnerY, 8), "gefunden");
    EXPECT_EQ(Text(kNumber.x, kTop, 1), "1");
}

TEST_F(TextWindowTest, NineWindowsShowTheirNumberAndTheTenthNone) {
    OpenSpan();
    for (int n = 2; n <= 10; ++n) {
        Command(app::cmFirstOpening);
        if (n <= 9) {
            ASSERT_EQ(Text(kNumber.x, kTop, 1), std::to_string(n));
        }
    }
    EXPECT_EQ(Text(kNumber.x - 1, kTop, 3), "═══");
    EXPECT_EQ(Text(37, kTop, 6), " Span ");
}

TEST_F(TextWindowTest, TitleKeepsTheNameAsGivenWhenTheCaseFallbackOpened) {
    fs::rename("Span", "SPAN");
    OpenSpan();
    EXPECT_EQ(Text(37, kTop, 6), " Span ");
    ExpectView(0, 0);
}

TEST_F(TextWindowTest, UmlautNameOpensItsUtf8File) {
    Write("K\xC3\xB6nig", "Text\r\n"); // "König" in UTF-8 on disk
    Start();
    Show("K\x94nig");
    EXPECT_NE(Text(0, kTop, 80).find(" König "), std::string::npos);
    EXPECT_EQ(Text(kInnerX, kInnerY, 4), "Text");
}

TEST_F(TextWindowTest, LinesShowEveryByteAsItsGlyph) {
    static constexpr char kBytes[] = "a\tb\nc\x1B[31m~x~\x01\r\n\r\nEnde";
    Write("Bytes", std::string(kBytes, sizeof kBytes - 1));
    Start();
    Show("Bytes");
    EXPECT_EQ(Text(kInnerX, kInnerY, 13), "a○b◙c←[31m~x~");
    EXPECT_EQ(Char(kInnerX + 1, kInnerY), 0x09); // the tab, one cell
    EXPECT_EQ(Char(kInnerX + 5, kInnerY), 0x1B);
    EXPECT_EQ(Char(kInnerX + 13, kInnerY), 0x01);
    EXPECT_EQ(Char(kInnerX + 14, kInnerY), ' ');
    // The tildes colour nothing.
    EXPECT_EQ(Attr(kInnerX + 10, kInnerY), kTextColor);
    EXPECT_EQ(Attr(kInnerX + 11, kInnerY), kTextColor);
    EXPECT_EQ(Text(kInnerX, kInnerY + 1, kInnerW), std::string(kInnerW, ' '));
    EXPECT_EQ(Text(kInnerX, kInnerY + 2, 5), "Ende ");
}

TEST_F(TextWindowTest, EmptyFileOpensBlankAndDoesNotScroll) {
    Write("Leer", "\x1A"
                  "versteckt\r\n");
    Start();
    Show("Leer");
    EXPECT_EQ(Text(37, kTop, 6), " Leer ");
    for (int r = 0; r < kInnerH; ++r)
        ASSERT_EQ(Text(kInnerX, kInnerY + r, kInnerW), std::string(kInnerW, ' ')) << r;
    Key(ui::kbPgDn);
    Key(ui::kbEnd);
    Click(kDownArrow);
    for (int r = 0; r < kInnerH; ++r)
        ASSERT_EQ(Text(kInnerX, kInnerY + r, kInnerW), std::string(kInnerW, ' ')) << r;
}

struct RefusedCase {
    const char* name;
    const char* what;
};

class RefusedFileTest : public TextWindowTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFileTest, GivesTheErrorBoxWithoutHanging) {
    const std::string what = GetParam().what;
    const std::string name = GetParam().name;
    if (what == "directory") {
        fs::create_directory(name);
    } else if (what == "fifo") {
        ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0) << "mkfifo failed: errno " << errno;
    } else if (what == "unreadable") {
        Write(name, "geheim\r\n");
        fs::permissions(name, fs::perms::none);
        // Root passes every access check: the program runs as an
        // unprivileged user in a child.
        ASSERT_EQ(::chmod(".", 0755), 0);
        const auto child = RunInChild(
            [&] {
                Start();
                Show(name);
                return std::string(Find("Cannot open file " + name + ".").y != -1 ? "box"
                                                                                  : "no box");
            },
            ChildUser::Unprivileged);
        EXPECT_EQ(child.output, "box");
        return;
    }
    Start();
    Show(name);
    EXPECT_NE(Find("Cannot open file " + name + ".").y, -1) << what;
    Key(ui::kbEnter, 13);
    EXPECT_TRUE(DesktopAt({40, 12}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, RefusedFileTest,
                         ::testing::Values(RefusedCase{"Ordner", "directory"},
                                           RefusedCase{"Rohr", "fifo"},
                                           RefusedCase{"Geheim", "unreadable"},
                                           RefusedCase{"/dev/null", "device"}),
                         [](const auto& p) { return std::string(p.param.what); });

// Keys and where they leave the view: first column, first line.
struct ScrollCase {
    const char* name;
    std::vector<std::uint16_t> keys;
    int dx, dy;
};

class ScrollKeyTest : public TextWindowTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollKeyTest, MovesTheView) {
    OpenSpan();
    for (std::uint16_t key : GetParam().keys)
        Key(key);
    ExpectView(GetParam().dx, GetParam().dy);
}

// 100 lines in 21 rows: the last first line is 79. The widest line has 200
// characters in 78 columns: the last first column is 122.
INSTANTIATE_TEST_SUITE_P(
    Keys, ScrollKeyTest,
    ::testing::Values(
        ScrollCase{"Down", {ui::kbDown, ui::kbDown}, 0, 2},
        ScrollCase{"UpStopsAtTheTop", {ui::kbDown, ui::kbUp, ui::kbUp}, 0, 0},
        ScrollCase{"PgDnByHeightLessOne", {ui::kbPgDn}, 0, 20},
        ScrollCase{"PgUp", {ui::kbPgDn, ui::kbPgDn, ui::kbPgUp}, 0, 20},
        ScrollCase{"PgDnStopsAtTheLastPage",
                   {ui::kbPgDn, ui::kbPgDn, ui::kbPgDn, ui::kbPgDn, ui::kbPgDn},
                   0,
                   79},
        ScrollCase{"CtrlPgDnToTheEnd", {ui::kbCtrlPgDn}, 0, 79},
        ScrollCase{"CtrlPgUpToTheStart", {ui::kbCtrlPgDn, ui::kbCtrlPgUp}, 0, 0},
        ScrollCase{"Right", {ui::kbRight, ui::kbRight, ui::kbRight}, 3, 0},
        ScrollCase{"LeftStopsAtColumnZero", {ui::kbRight, ui::kbLeft, ui::kbLeft}, 0, 0},
        ScrollCase{"CtrlRightByWidthLessOne", {ui::kbCtrlRight}, 77, 0},
        ScrollCase{"CtrlLeft", {ui::kbCtrlRight, ui::kbCtrlRight, ui::kbCtrlLeft}, 45, 0},
        ScrollCase{"EndToTheWidestLine", {ui::kbEnd}, 122, 0},
        ScrollCase{"HomeBack", {ui::kbEnd, ui::kbHome}, 0, 0},
        ScrollCase{"Both", {ui::kbEnd, ui::kbCtrlPgDn}, 122, 79},
        // The WordStar control keys.
        ScrollCase{"CtrlXDownCtrlEUp",
                   {ui::CtrlLetterCode('x'), ui::CtrlLetterCode('x'), ui::CtrlLetterCode('x'),
                    ui::CtrlLetterCode('e')},
                   0,
                   2},
        ScrollCase{"CtrlCPageDownCtrlRPageUp",
                   {ui::CtrlLetterCode('c'), ui::CtrlLetterCode('c'), ui::CtrlLetterCode('r')},
                   0,
                   20},
        ScrollCase{"CtrlDRightCtrlSLeft",
                   {ui::CtrlLetterCode('d'), ui::CtrlLetterCode('d'), ui::CtrlLetterCode('s')},
                   1,
                   0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TextWindowTest, ScrolledPastAShortLineItsRowIsBlank) {
    OpenSpan();
    Key(ui::kbEnd);
    // Only the wide line reaches column 122.
    EXPECT_EQ(Text(kInnerX, kInnerY + 3, 10), "2345678901");
    for (int r = 0; r < kInnerH; ++r)
        if (r != 3) {
            ASSERT_EQ(Text(kInnerX, kInnerY + r, kInnerW), std::string(kInnerW, ' ')) << r;
        }
}

TEST_F(TextWindowTest, WheelScrollsThreeLines) {
    OpenSpan();
    Wheel({40, 10}, 1);
    ExpectView(0, 3);
    Wheel({40, 10}, 1);
    ExpectView(0, 6);
    Wheel({40, 10}, -1);
    ExpectView(0, 3);
    Wheel({kRight, 10}, 1); // over the vertical bar
    ExpectView(0, 6);
    Wheel({40, 10}, -1);
    Wheel({40, 10}, -1);
    Wheel({40, 10}, -1);
    ExpectView(0, 0);
}

TEST_F(TextWindowTest, ArrowsAndPageAreasOfTheBarsStep) {
    OpenSpan();
    Click(kDownArrow);
    ExpectView(0, 1);
    Click(kUpArrow);
    ExpectView(0, 0);
    Click({kRight, kBottom - 3}); // page area below the indicator
    ExpectView(0, 20);
    EXPECT_EQ(Text(kRight, kInnerY + 1, 1), "▒");
    Click({kRight, kInnerY + 1}); // page area above it
    ExpectView(0, 0);
    Click(kRightArrow);
    Click(kRightArrow);
    ExpectView(2, 0);
    Click(kLeftArrow);
    ExpectView(1, 0);
    Click({60, kBottom});
    ExpectView(78, 0);
}

TEST_F(TextWindowTest, HeldArrowRepeatsUntilReleased) {
    OpenSpan();
    Press(kDownArrow);
    ExpectView(0, 1);
    Tick(ui::TProgram::kRepeatDelay);
    ExpectView(0, 2);
    Tick(ui::TProgram::kRepeatRate);
    Tick(ui::TProgram::kRepeatRate);
    ExpectView(0, 4);
    Release(kDownArrow);
    Tick(ui::TProgram::kRepeatDelay);
    ExpectView(0, 4);
}

TEST_F(TextWindowTest, DraggingTheIndicatorScrolls) {
    OpenSpan();
    const ui::TPoint indicator{kRight, kInnerY + 1};
    Press(indicator);
    Drag({kRight, kBottom - 2}); // the last place of the indicator
    ExpectView(0, 79);
    EXPECT_EQ(Text(kRight, kBottom - 2, 1), "■");
    Drag({kRight, kInnerY + 10});
    Release({kRight, kInnerY + 10});
    // Position 10 of 19 on a bar for 0 to 79.
    ExpectView(0, (9 * 79 + 9) / 18);
    // The horizontal one the same way.
    DragFromTo({kLeftArrow.x + 1, kBottom}, {kRightArrow.x - 1, kBottom});
    ExpectView(122, (9 * 79 + 9) / 18);
}

TEST_F(TextWindowTest, ResizingByTheCornerKeepsTheViewerFillingTheInterior) {
    OpenSpan();
    DragFromTo({kRight, kBottom}, {50, 15});
    // The window is now 51 by 15: columns 0-50, rows 1-15.
    EXPECT_EQ(Text(50, kTop, 1), "╗");
    EXPECT_EQ(Text(49, 15, 2), "─┘");
    EXPECT_EQ(Text(50, kInnerY, 1), "▲");
    EXPECT_EQ(Text(50, 14, 1), "▼");
    EXPECT_EQ(Text(48, 15, 1), "►");
    EXPECT_TRUE(DesktopAt({51, 5}));
    EXPECT_TRUE(DesktopAt({10, 16}));
    ExpectView(0, 0, kInnerX, kInnerY, 49, 13);
    // Paging and the ranges follow the new size.
    Key(ui::kbPgDn);
    ExpectView(0, 12, kInnerX, kInnerY, 49, 13);
    Key(ui::kbCtrlPgDn);
    ExpectView(0, 87, kInnerX, kInnerY, 49, 13);
    Key(ui::kbEnd);
    ExpectView(151, 87, kInnerX, kInnerY, 49, 13);
    // Growing again shows more.
    DragFromTo({50, 15}, {kRight, kBottom});
    ExpectView(122, 79);
}

TEST_F(TextWindowTest, DraggingTheTitleMovesTheWindow) {
    OpenSpan();
    DragFromTo({kRight, kBottom}, {40, 12});
    DragFromTo({20, kTop}, {30, 5});
    // Moved by 10 columns and 4 rows.
    EXPECT_EQ(Text(10, 5, 1), "╔");
    EXPECT_EQ(Text(50, 16, 1), "┘");
    EXPECT_TRUE(DesktopAt({5, 3}));
    ExpectView(0, 0, 11, 6, 39, 10);
    // Never above the desktop's top.
    DragFromTo({20, 5}, {20, 0});
    EXPECT_EQ(Text(10, kTop, 1), "╔");
}

TEST_F(TextWindowTest, ZoomIconAndDoubleClickToggleTheFullSize) {
    OpenSpan();
    DragFromTo({kRight, kBottom}, {40, 12});
    EXPECT_EQ(Text(36, kTop, 3), "[↑]");
    Click({37, kTop});
    EXPECT_EQ(Text(kRight, kTop, 1), "╗");
    EXPECT_EQ(Text(kZoomIcon.x - 1, kTop, 3), "[↕]");
    ExpectView(0, 0);
    Click(kZoomIcon);
    EXPECT_EQ(Text(40, kTop, 1), "╗");
    EXPECT_TRUE(DesktopAt({60, 10}));
    DoubleClick({20, kTop});
    EXPECT_EQ(Text(kRight, kTop, 1), "╗");
    DoubleClick({20, kTop});
    EXPECT_EQ(Text(40, kTop, 1), "╗");
}

TEST_F(TextWindowTest, CloseIconClosesTheWindowAndFreesItsLines) {
    Start();
    const std::size_t before = base::MemoryBudget::Used();
    Command(app::cmFirstOpening);
    EXPECT_GT(base::MemoryBudget::Used(), before);
    Click(kCloseIcon);
    EXPECT_EQ(base::MemoryBudget::Used(), before);
    for (int y = kTop; y <= kBottom; ++y)
        ASSERT_TRUE(DesktopAt({40, y})) << y;
    EXPECT_EQ(Bells(), 0);
}

TEST_F(TextWindowTest, ClosingTheFrontWindowActivatesTheOneBehind) {
    OpenSpan();
    Command(app::cmFirstOpening);
    Click(kCloseIcon);
    EXPECT_EQ(Text(kNumber.x, kTop, 1), "1");
    EXPECT_EQ(Text(0, kTop, 1), "╔");
    EXPECT_EQ(Text(2, kTop, 3), "[■]");
    EXPECT_EQ(Text(kDownArrow.x, kDownArrow.y, 1), "▼");
    Key(ui::kbDown);
    ExpectView(0, 1);
}

TEST_F(TextWindowTest, TwoWindowsOnOneFileScrollIndependently) {
    OpenSpan();
    Command(app::cmFirstOpening);
    EXPECT_EQ(Text(kNumber.x, kTop, 1), "2");
    Key(ui::kbPgDn);
    ExpectView(0, 20);
    Alt('1');
    EXPECT_EQ(Text(kNumber.x, kTop, 1), "1");
    ExpectView(0, 0);
    Key(ui::kbDown);
    Alt('2');
    EXPECT_EQ(Text(kNumber.x, kTop, 1), "2");
    ExpectView(0, 20);
    Alt('1');
    ExpectView(0, 1);
}

TEST_F(TextWindowTest, AltDigitWithoutSuchWindowChangesNothing) {
    OpenSpan();
    const ui::ScreenBuffer before = Screen();
    Alt('5');
    const ui::ScreenBuffer after = Screen();
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ(before.At(x, y), after.At(x, y)) << x << "," << y;
}

TEST_F(TextWindowTest, ClickBringsAWindowToTheFront) {
    Write("Koen", "Koenigsgambit\r\n");
    OpenSpan();
    Command(app::cmFirstOpening + 1);
    // Window 2 made small; window 1 shows behind it, passive: single
    // lines, no icons, and no scroll bars.
    DragFromTo({kRight, kBottom}, {30, 10});
    EXPECT_EQ(Text(kRight, kTop, 1), "┐");
    EXPECT_EQ(Text(kRight, 15, 1), "│");
    EXPECT_EQ(Text(kZoomIcon.x - 1, kTop, 3), "───");
    Click({60, 15});
    EXPECT_EQ(Text(kRight, kTop, 1), "╗");
    EXPECT_EQ(Text(kNumber.x, kTop, 1), "1");
    EXPECT_EQ(Text(37, kTop, 6), " Span ");
    EXPECT_EQ(Text(kDownArrow.x, kDownArrow.y, 1), "▼");
    ExpectView(0, 0);
    // The window behind, now wholly hidden, keeps its text and number.
    Alt('2');
    EXPECT_EQ(Text(kInnerX, kInnerY, 13), "Koenigsgambit");
}

TEST_F(TextWindowTest, LowMemoryShowsTheMessageAndNoWindow) {
    Start();
    const std::size_t before = base::MemoryBudget::Used();
    // Room for a few lines only before the safety pool is reached.
    base::MemoryBudget::SetLimit(before + base::MemoryBudget::kSafetyPool + 40);
    Command(app::cmFirstOpening);
    EXPECT_NE(Find("Nicht genug Speicher zur").y, -1);
    EXPECT_EQ(Find(" Span ").y, -1);
    base::MemoryBudget::ClearLimit();
    Key(ui::kbEnter, 13);
    EXPECT_TRUE(DesktopAt({40, 12}));
    EXPECT_EQ(base::MemoryBudget::Used(), before);
}

TEST_F(TextWindowTest, TerminalResizeKeepsTheWindowOverItsDesktop) {
    OpenSpan();
    Resize(100, 30);
    EXPECT_EQ(Text(99, kTop, 1), "╗");
    EXPECT_EQ(Text(99, 28, 1), "┘");
    ExpectView(0, 0, kInnerX, kInnerY, 98, 26);
}

// Every opening entry of the menus and "Partien", chosen with the keyboard
// in the folder of the shipped texts: its window, or the error box for a
// text that is not there.
struct MenuEntry {
    char menu;
    int index; // from the top of the menu
    std::uint16_t command;
};

std::vector<MenuEntry> AllTextEntries() {
    std::vector<MenuEntry> entries;
    entries.reserve(36);
    for (int i = 0; i < 20; ++i)
        entries.push_back({'e', i, static_cast<std::uint16_t>(app::cmFirstOpening + i)});
    for (int i = 0; i < 12; ++i)
        entries.push_back({'d', i, static_cast<std::uint16_t>(app::cmFirstOpening + 20 + i)});
    for (int i = 0; i < 3; ++i)
        entries.push_back({'i', i, static_cast<std::uint16_t>(app::cmFirstOpening + 32 + i)});
    entries.push_back({'s', 1, app::cmShowGames});
    return entries;
}

class ShippedTextsTest : public AppFixture {
  protected:
    void SetUp() override {
        start_ = false;
        oldCwd_ = fs::current_path();
        fs::current_path(KALMORA_DATA_DIR);
        Start();
    }
    void TearDown() override {
        AppFixture::TearDown();
        fs::current_path(oldCwd_);
    }
    fs::path oldCwd_;
};

// Every text the menus name is shipped, so every entry opens its window.
TEST_F(ShippedTextsTest, EveryEntryOpensItsText) {
    for (const MenuEntry& e : AllTextEntries()) {
        const std::string name(*openings::CatalogueFileName(e.command));
        Alt(e.menu);
        for (int i = 0; i < e.index; ++i)
            Key(ui::kbDown);
        Key(ui::kbEnter, 13);
        EXPECT_NE(Text(0, kTop, 80).find(" " + name + " "), std::string::npos)
            << name << ": " << Row(kTop);
        EXPECT_EQ(Find("Cannot open file").y, -1) << name;
        Click(kCloseIcon);
        ASSERT_EQ(Char(40, 12), kDesktopChar) << name << " left something open";
    }
}

} // namespace
} // namespace kalmora::testing
