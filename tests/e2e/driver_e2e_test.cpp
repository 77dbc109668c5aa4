// The terminal driver on a real pseudo-terminal, through the driver probe:
// what the screen shows, which events the keys and the mouse make, and that
// the terminal is left as it was found however the program ends.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "tests/e2e/probe/probe_layout.h"
#include "tests/e2e/run_without_terminal.h"
#include "tests/support/pty/pty_terminal.h"

namespace {

using e2e::PtyTerminal;
using e2e::keys::Key;

struct ProbeOptions {
    int columns = 80;
    int rows = 25;
    std::string term = "xterm-256color";
    std::string lang = "C.UTF-8";
    bool jobControl = false;
};

e2e::Options ProbeRun(const ProbeOptions& probe) {
    e2e::Options options;
    options.argv = {KALMORA_DRIVER_PROBE};
    options.columns = probe.columns;
    options.rows = probe.rows;
    options.term = probe.term;
    options.lang = probe.lang;
    options.jobControl = probe.jobControl;
    return options;
}

std::string Title(int columns, int rows) {
    return "driver probe " + std::to_string(columns) + "x" + std::to_string(rows);
}

// Waits until the probe has drawn its first screen.
::testing::AssertionResult ProbeIsUp(PtyTerminal& term, int columns = 80, int rows = 25) {
    if (!term.Started()) return ::testing::AssertionFailure() << term.Error();
    if (!term.WaitForText(Title(columns, rows)))
        return ::testing::AssertionFailure() << "no title; the screen:\n" << term.ScreenText();
    term.WaitForSilence();
    return ::testing::AssertionSuccess();
}

std::string TrimRight(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

struct LoggedEvent {
    int number = 0;
    std::string text;
};

// The events the probe lists, newest first.
std::vector<LoggedEvent> LoggedEvents(const PtyTerminal& term) {
    std::vector<LoggedEvent> events;
    for (int row = probe::kEventRow; row < probe::kEventRow + probe::kEventRows; ++row) {
        const std::string line = TrimRight(term.RowText(row));
        const std::size_t colon = line.find(": ");
        if (line.rfind("event ", 0) != 0 || colon == std::string::npos) continue;
        events.push_back({std::stoi(line.substr(6, colon - 6)), line.substr(colon + 2)});
    }
    return events;
}

int LastEventNumber(const PtyTerminal& term) {
    const std::vector<LoggedEvent> events = LoggedEvents(term);
    return events.empty() ? 0 : events.front().number;
}

// Sends bytes and returns the events they made, oldest first, once `count`
// have come and the screen has settled (so a stray extra event shows too).
std::vector<std::string> EventsFrom(PtyTerminal& term, std::string_view bytes, int count = 1) {
    const int before = LastEventNumber(term);
    term.SendBytes(bytes);
    term.WaitFor([&] { return LastEventNumber(term) >= before + count; });
    term.WaitForSilence();
    std::vector<std::string> texts;
    for (const LoggedEvent& e : LoggedEvents(term))
        if (e.number > before) texts.insert(texts.begin(), e.text);
    return texts;
}

std::string Printable(std::string_view bytes) {
    std::string out;
    for (const char c : bytes)
        out += c == '\x1b' ? std::string("ESC") : std::string(1, c);
    return out;
}

::testing::AssertionResult LeftAsFound(PtyTerminal& term) {
    if (!term.Modes().IsPlain())
        return ::testing::AssertionFailure() << "modes left: " << e2e::Describe(term.Modes());
    if (!term.TermiosAsStarted()) return ::testing::AssertionFailure() << "termios not restored";
    return ::testing::AssertionSuccess();
}

// Ends the probe with its key and checks that it left the terminal as found.
::testing::AssertionResult EndsCleanly(PtyTerminal& term) {
    term.SendBytes(e2e::keys::F(12));
    const std::optional<e2e::ExitStatus> status = term.WaitForExit();
    if (!status) return ::testing::AssertionFailure() << "the probe did not end";
    if (e2e::Describe(*status) != "exit 0")
        return ::testing::AssertionFailure() << e2e::Describe(*status);
    return LeftAsFound(term);
}

// After a stop, or a stop the kernel dropped: the probe has the terminal in
// its modes again and was told to paint everything (a resize event).
::testing::AssertionResult TookTheTerminalBack(PtyTerminal& term, int eventsBefore) {
    if (!term.WaitFor([&] { return LastEventNumber(term) > eventsBefore; }))
        return ::testing::AssertionFailure() << "no event; the screen:\n" << term.ScreenText();
    term.WaitForSilence();
    if (LoggedEvents(term).front().text != "resize 80x25")
        return ::testing::AssertionFailure() << "event: " << LoggedEvents(term).front().text;
    const e2e::TerminalModes& modes = term.Modes();
    if (!modes.alternateScreen || !modes.mouseClicks || !modes.mouseDrag || !modes.mouseSgr ||
        !modes.altSendsEscape || modes.cursorVisible)
        return ::testing::AssertionFailure() << "modes: " << e2e::Describe(modes);
    if (term.TermiosAsStarted())
        return ::testing::AssertionFailure() << "the terminal is not in raw mode";
    // Painted anew.
    if (term.CellText(178 % 32, probe::kGridTop + 178 / 32) != "▓")
        return ::testing::AssertionFailure() << "the screen:\n" << term.ScreenText();
    return ::testing::AssertionSuccess();
}

TEST(DriverE2eTest, AllCodePage437GlyphsShowAsThemselves) {
    PtyTerminal term(ProbeRun({}));
    ASSERT_TRUE(ProbeIsUp(term));
    for (int c = 0; c < 256; ++c) {
        const int x = c % probe::kGridColumns;
        const int y = probe::kGridTop + c / probe::kGridColumns;
        const std::string expected =
            c == 0 ? " " : base::cp437::ToUtf8(std::string(1, static_cast<char>(c)));
        EXPECT_EQ(term.CellText(x, y), expected) << "character " << c;
    }
    EXPECT_EQ(term.CellText(178 % 32, probe::kGridTop + 178 / 32), "▓");
    EXPECT_EQ(term.CellText(201 % 32, probe::kGridTop + 201 / 32), "╔");
    EXPECT_EQ(term.CellText(1, probe::kGridTop), "☺");
    EXPECT_EQ(term.CellText(127 % 32, probe::kGridTop + 127 / 32), "⌂");
    // Not the terminal's line-drawing character set.
    EXPECT_EQ(term.RowText(probe::kGridTop + 6).find("lqk"), std::string::npos);
}

TEST(DriverE2eTest, WithoutAUtf8LocaleTheDriverTakesCUtf8) {
    PtyTerminal term(ProbeRun({.lang = "C"}));
    ASSERT_TRUE(ProbeIsUp(term));
    EXPECT_EQ(term.CellText(178 % 32, probe::kGridTop + 178 / 32), "▓");
    EXPECT_EQ(term.CellText(205 % 32, probe::kGridTop + 205 / 32), "═");
}

// PC colour n shows as this ANSI colour (blue and red, cyan and brown trade
// places).
constexpr int kAnsiOfPc[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

TEST(DriverE2eTest, ColoursAreTranslatedWithSixteenForegrounds) {
    PtyTerminal term(ProbeRun({}));
    ASSERT_TRUE(ProbeIsUp(term));
    for (int pc = 0; pc < 16; ++pc) {
        EXPECT_EQ(term.Foreground(pc, probe::kForegroundRow), kAnsiOfPc[pc]) << "PC colour " << pc;
        EXPECT_EQ(term.Background(pc, probe::kForegroundRow), 0) << "PC colour " << pc;
        EXPECT_FALSE(term.Bold(pc, probe::kForegroundRow)) << "PC colour " << pc;
    }
    for (int pc = 0; pc < 8; ++pc) {
        EXPECT_EQ(term.Background(pc, probe::kBackgroundRow), kAnsiOfPc[pc]) << "PC colour " << pc;
        EXPECT_EQ(term.Foreground(pc, probe::kBackgroundRow), 15) << "PC colour " << pc;
    }
    // Grid row 1 is yellow on blue (0x1E).
    EXPECT_EQ(term.Foreground(5, probe::kGridTop + 1), 11);
    EXPECT_EQ(term.Background(5, probe::kGridTop + 1), 4);
}

TEST(DriverE2eTest, EightColourTerminalShowsBrightAsBold) {
    PtyTerminal term(ProbeRun({.term = "xterm"}));
    ASSERT_TRUE(ProbeIsUp(term));
    for (int pc = 0; pc < 16; ++pc) {
        EXPECT_EQ(term.Foreground(pc, probe::kForegroundRow), kAnsiOfPc[pc] & 7)
            << "PC colour " << pc;
        EXPECT_EQ(term.Bold(pc, probe::kForegroundRow), pc >= 8) << "PC colour " << pc;
    }
    EXPECT_EQ(term.Background(1, probe::kBackgroundRow), 4);
    EXPECT_EQ(term.Background(6, probe::kBackgroundRow), 3);
}

TEST(DriverE2eTest, KeysArriveAsEvents) {
    PtyTerminal term(ProbeRun({}));
    ASSERT_TRUE(ProbeIsUp(term));
    struct Case {
        std::string bytes;
        std::string event;
    };
    const Case cases[] = {
        {e2e::keys::Alt('e'), "key code=0204 char=00 shift=04"},
        {std::string(e2e::keys::kEsc), "key code=0101 char=00 shift=00"},
        {e2e::keys::Press(Key::Up), "key code=0105 char=00 shift=00"},
        {e2e::keys::Press(Key::Up, 0, true), "key code=0105 char=00 shift=00"},
        {e2e::keys::Press(Key::Left, e2e::keys::kCtrl), "key code=010f char=00 shift=02"},
        {e2e::keys::F(1), "key code=0140 char=00 shift=00"},
        {e2e::keys::F(10), "key code=0149 char=00 shift=00"},
        {"\xc3\xa4", "key code=0000 char=84 shift=00"},                   // ä
        {e2e::keys::Cp437Text("\x9a"), "key code=0000 char=9a shift=00"}, // Ü
        {std::string(e2e::keys::kEnter), "key code=0100 char=00 shift=00"},
        {std::string(e2e::keys::kBackspace), "key code=0104 char=00 shift=00"},
        // Typed inside, these are keys and no signals.
        {e2e::keys::Ctrl('c'), "key code=0242 char=00 shift=02"},
        {e2e::keys::Ctrl('z'), "key code=0259 char=00 shift=02"},
        {"\x1c", "key code=0000 char=1c shift=02"}, // Ctrl+backslash
        {e2e::keys::Ctrl('s'), "key code=0252 char=00 shift=02"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> events = EventsFrom(term, c.bytes);
        EXPECT_EQ(events, std::vector<std::string>{c.event}) << Printable(c.bytes);
    }
    EXPECT_FALSE(term.WaitForExit(0)) << "the probe ended";
}

TEST(DriverE2eTest, UnknownSequencesLeaveNoStrayCharacters) {
    PtyTerminal term(ProbeRun({}));
    ASSERT_TRUE(ProbeIsUp(term));
    EXPECT_EQ(EventsFrom(term, "\x1b[99~\x1b[?1;2c\xf0\x9f\x98\x80x"),
              std::vector<std::string>{"key code=0000 char=78 shift=00"});
}

TEST(DriverE2eTest, ClicksDragsAndTheWheel) {
    PtyTerminal term(ProbeRun({}));
    ASSERT_TRUE(ProbeIsUp(term));
    namespace mouse = e2e::mouse;
    EXPECT_EQ(EventsFrom(term, mouse::Press(10, 5) + mouse::Release(10, 5), 2),
              (std::vector<std::string>{"mouse down x=10 y=5 buttons=1 double=0",
                                        "mouse up x=10 y=5 buttons=1 double=0"}));
    EXPECT_EQ(EventsFrom(term,
                         mouse::Press(2, 3) + mouse::Drag(3, 3) + mouse::Drag(4, 4) +
                             mouse::Release(4, 4),
                         4),
              (std::vector<std::string>{
                  "mouse down x=2 y=3 buttons=1 double=0", "mouse move x=3 y=3 buttons=1 double=0",
                  "mouse move x=4 y=4 buttons=1 double=0", "mouse up x=4 y=4 buttons=1 double=0"}));
    EXPECT_EQ(EventsFrom(
                  term, mouse::Press(7, 7, mouse::kRight) + mouse::Release(7, 7, mouse::kRight), 2),
              (std::vector<std::string>{"mouse down x=7 y=7 buttons=2 double=0",
                                        "mouse up x=7 y=7 buttons=2 double=0"}));
    EXPECT_EQ(EventsFrom(term, mouse::WheelUp(1, 2) + mouse::WheelDown(1, 2), 2),
              (std::vector<std::string>{"wheel x=1 y=2 wheel=-1", "wheel x=1 y=2 wheel=1"}));
}

TEST(DriverE2eTest, TwoQuickClicksMakeADoubleClick) {
    PtyTerminal term(ProbeRun({}));
    ASSERT_TRUE(ProbeIsUp(term));
    namespace mouse = e2e::mouse;
    const std::string click = mouse::Press(20, 8) + mouse::Release(20, 8);
    const std::vector<std::string> events = EventsFrom(term, click + click, 4);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0], "mouse down x=20 y=8 buttons=1 double=0");
    EXPECT_EQ(events[2], "mouse down x=20 y=8 buttons=1 double=1");
}

TEST(DriverE2eTest, ResizeIsReportedWithTheNewSize) {
    PtyTerminal term(ProbeRun({}));
    ASSERT_TRUE(ProbeIsUp(term));
    term.Resize(100, 30);
    ASSERT_TRUE(term.WaitForText(Title(100, 30))) << term.ScreenText();
    term.WaitForSilence();
    const std::vector<LoggedEvent> events = LoggedEvents(term);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().text, "resize 100x30");
    term.Resize(50, 20);
    ASSERT_TRUE(term.WaitForText(Title(50, 20))) << term.ScreenText();
    term.WaitForSilence();
    EXPECT_EQ(term.CellText(178 % 32, probe::kGridTop + 178 / 32), "▓");
}

TEST(DriverE2eTest, SgrMouseBeyondColumn223) {
    PtyTerminal term(ProbeRun({.columns = 240, .rows = 30}));
    ASSERT_TRUE(ProbeIsUp(term, 240, 30));
    namespace mouse = e2e::mouse;
    EXPECT_EQ(
        EventsFrom(term, mouse::Press(230, 20) + mouse::Drag(239, 29) + mouse::Release(239, 29), 3),
        (std::vector<std::string>{"mouse down x=230 y=20 buttons=1 double=0",
                                  "mouse move x=239 y=29 buttons=1 double=0",
                                  "mouse up x=239 y=29 buttons=1 double=0"}));
}

TEST(DriverE2eTest, SmallScreen) {
    PtyTerminal term(ProbeRun({.columns = 20, .rows = 5}));
    ASSERT_TRUE(ProbeIsUp(term, 20, 5));
    EXPECT_EQ(term.CellText(1, probe::kGridTop), "☺");
    EXPECT_TRUE(EndsCleanly(term));
}

TEST(DriverE2eTest, BellLeavesTheScreenAlone) {
    PtyTerminal term(ProbeRun({}));
    ASSERT_TRUE(ProbeIsUp(term));
    const std::string before = term.RowText(probe::kGridTop) + term.RowText(probe::kTitleRow);
    EXPECT_EQ(EventsFrom(term, "b"), std::vector<std::string>{"key code=0000 char=62 shift=00"});
    EXPECT_EQ(term.BellCount(), 1);
    EXPECT_EQ(term.RowText(probe::kGridTop) + term.RowText(probe::kTitleRow), before);
}

TEST(DriverE2eTest, OnlyChangedCellsAreSent) {
    PtyTerminal term(ProbeRun({}));
    ASSERT_TRUE(ProbeIsUp(term));
    const std::size_t firstScreen = term.OutputBytes();
    const std::size_t before = term.OutputBytes();
    EXPECT_EQ(EventsFrom(term, "x").size(), 1u);
    // One new event line, not the grid of 256 characters again.
    EXPECT_LT(term.OutputBytes() - before, firstScreen / 4);
}

// Writes that the terminal does not take (its buffer full, the output not
// waiting) leave what it shows unknown: the next flush sends everything
// again, and the screen ends as the probe drew it last.
TEST(DriverE2eTest, AFailedWriteMakesTheNextFlushRepaintWhole) {
    char pattern[] = "/tmp/kalmora-e2e-burst-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    e2e::Options options = ProbeRun({});
    options.workingDirectory = dir;
    {
        PtyTerminal term(options);
        ASSERT_TRUE(ProbeIsUp(term));
        term.SendBytes("w");
        // Not read meanwhile, so that the terminal's buffer fills.
        const std::string done = dir + "/" + probe::kBurstDone;
        for (int i = 0; i < 1000 && !std::filesystem::exists(done); ++i)
            ::usleep(10'000);
        ASSERT_TRUE(std::filesystem::exists(done));
        term.SendBytes("x");
        ASSERT_TRUE(term.WaitFor([&] {
            return term.RowText(probe::kEventRow).rfind("event 2:", 0) == 0;
        })) << term.ScreenText();
        term.WaitForSilence();
        for (int y = probe::kGridTop; y <= probe::kBackgroundRow; ++y) {
            std::string fill;
            for (int x = probe::kFillLeft; x < 80; ++x)
                fill += term.CellText(x, y);
            EXPECT_EQ(fill, std::string(80 - probe::kFillLeft, 'L')) << "row " << y << "\n"
                                                                     << term.ScreenText();
        }
        EXPECT_EQ(term.CellText(178 % 32, probe::kGridTop + 178 / 32), "▓") << term.ScreenText();
        EXPECT_TRUE(EndsCleanly(term));
    }
    std::filesystem::remove_all(dir);
}

TEST(DriverE2eTest, CursorIsPlacedAndShaped) {
    PtyTerminal term(ProbeRun({}));
    ASSERT_TRUE(ProbeIsUp(term));
    EXPECT_FALSE(term.Modes().cursorVisible);
    EventsFrom(term, "c");
    EXPECT_TRUE(term.Modes().cursorVisible);
    EXPECT_EQ(term.Cursor(), (PtyTerminal::Position{probe::kCursorX, probe::kCursorY}));
    EventsFrom(term, "c"); // the block cursor
    EXPECT_TRUE(term.Modes().cursorVisible);
    EXPECT_EQ(term.Cursor(), (PtyTerminal::Position{probe::kCursorX, probe::kCursorY}));
    EventsFrom(term, "c");
    EXPECT_FALSE(term.Modes().cursorVisible);
}

TEST(DriverE2eTest, CleanExitRestoresTheTerminal) {
    PtyTerminal term(ProbeRun({}));
    ASSERT_TRUE(ProbeIsUp(term));
    EXPECT_TRUE(term.Modes().alternateScreen);
    EXPECT_TRUE(term.Modes().mouseClicks && term.Modes().mouseDrag && term.Modes().mouseSgr);
    EXPECT_FALSE(term.TermiosAsStarted()) << "the probe should run in raw mode";
    EXPECT_TRUE(EndsCleanly(term));
}

TEST(DriverE2eTest, SignalsFromOutsideEndTheProgramAndRestoreTheTerminal) {
    for (const int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        PtyTerminal term(ProbeRun({}));
        ASSERT_TRUE(ProbeIsUp(term)) << strsignal(sig);
        term.Signal(sig);
        const std::optional<e2e::ExitStatus> status = term.WaitForExit();
        ASSERT_TRUE(status) << strsignal(sig);
        EXPECT_TRUE(status->signaled && status->signal == sig)
            << strsignal(sig) << ": " << e2e::Describe(*status);
        EXPECT_TRUE(LeftAsFound(term)) << strsignal(sig);
    }
}

TEST(DriverE2eTest, CrashRestoresTheTerminal) {
    PtyTerminal term(ProbeRun({}));
    ASSERT_TRUE(ProbeIsUp(term));
    term.SendBytes("!"); // the probe aborts
    const std::optional<e2e::ExitStatus> status = term.WaitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->signaled && status->signal == SIGABRT) << e2e::Describe(*status);
    EXPECT_TRUE(LeftAsFound(term));
}

TEST(DriverE2eTest, StopRestoresTheTerminalAndContinueTakesItBack) {
    PtyTerminal term(ProbeRun({.jobControl = true}));
    ASSERT_TRUE(ProbeIsUp(term));
    term.Signal(SIGTSTP);
    ASSERT_TRUE(term.WaitFor([&] { return term.Stopped(); })) << "the probe did not stop";
    term.WaitForSilence();
    EXPECT_TRUE(LeftAsFound(term));

    const int before = LastEventNumber(term);
    term.Signal(SIGCONT);
    ASSERT_TRUE(TookTheTerminalBack(term, before));
    EXPECT_EQ(EventsFrom(term, e2e::keys::Alt('e')),
              std::vector<std::string>{"key code=0204 char=00 shift=04"});
    EXPECT_TRUE(EndsCleanly(term));
}

// Started straight under the terminal (as by "xterm -e"), the program's
// process group has no shell watching it, and the kernel drops the stop:
// the terminal, restored for the stop, must be taken back all the same.
TEST(DriverE2eTest, StopThatNeverHappensStillLeavesTheProgramWorking) {
    PtyTerminal term(ProbeRun({}));
    ASSERT_TRUE(ProbeIsUp(term));
    const int before = LastEventNumber(term);
    term.Signal(SIGTSTP);
    ASSERT_TRUE(TookTheTerminalBack(term, before));
    EXPECT_EQ(EventsFrom(term, e2e::keys::Press(Key::Down)),
              std::vector<std::string>{"key code=0106 char=00 shift=00"});
}

TEST(DriverE2eTest, RefusesWhenStandardInputIsNoTerminal) {
    const std::optional<e2e::CapturedRun> run = e2e::RunWithoutTerminal({KALMORA_DRIVER_PROBE});
    ASSERT_TRUE(run);
    EXPECT_EQ(e2e::Describe(run->status), "exit 1");
    EXPECT_EQ(run->standardError, "driver_probe: standard input is not a terminal\n");
    EXPECT_EQ(run->standardOutput, "");
}

TEST(DriverE2eTest, RefusesTerminalTypesItCannotUse) {
    struct Case {
        const char* term;
        const char* message;
    };
    for (const Case c : {Case{"no-such-terminal", "unknown terminal type \"no-such-terminal\""},
                         Case{"dumb", "the terminal type \"dumb\" cannot place the cursor"}}) {
        PtyTerminal term(ProbeRun({.term = c.term}));
        ASSERT_TRUE(term.Started()) << term.Error();
        const std::optional<e2e::ExitStatus> status = term.WaitForExit();
        ASSERT_TRUE(status) << c.term;
        EXPECT_EQ(e2e::Describe(*status), "exit 1") << c.term;
        EXPECT_EQ(TrimRight(term.RowText(0)), std::string("driver_probe: ") + c.message)
            << term.ScreenText();
        EXPECT_TRUE(LeftAsFound(term)) << c.term;
    }
}

} // namespace
