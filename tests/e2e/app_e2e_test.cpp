// The real program in a pseudo-terminal, read back as a person's terminal
// shows it.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "tests/e2e/kalmora_session.h"

namespace {

using namespace e2e;

TEST(AppEndToEnd, StartScreenThenExit) {
    PtyTerminal term(Kalmora());
    ASSERT_TRUE(IsUp(term));
    EXPECT_EQ(term.RowText(0).substr(0, 49), "  e4  d4  Diverse  Datenbank  Sonstiges  Kalmora ");
    EXPECT_EQ(term.Foreground(3, 0), kAnsiBrightGreen);
    for (int y = 1; y < 24; y += 11) {
        EXPECT_EQ(term.CellText(0, y), "▓");
        EXPECT_EQ(term.CellText(79, y), "▓");
        EXPECT_EQ(term.Foreground(40, y), kAnsiBrightBlue);
        EXPECT_EQ(term.Background(40, y), kAnsiBlack);
    }
    EXPECT_EQ(term.RowText(24), std::string(80, ' '));
    EXPECT_TRUE(term.Modes().mouseDrag && term.Modes().mouseSgr && term.Modes().altSendsEscape)
        << Describe(term.Modes());

    term.SendBytes(ExitKeys());
    EXPECT_TRUE(EndsCleanly(term));
}

TEST(AppEndToEnd, MouseClickOnAMenuTitleOpensIt) {
    PtyTerminal term(Kalmora());
    ASSERT_TRUE(IsUp(term));
    const int x = static_cast<int>(term.RowText(0).find("Sonstiges"));
    term.SendBytes(mouse::Press(x, 0) + mouse::Release(x, 0));
    ASSERT_TRUE(term.WaitForText("Zugeingabe")) << term.ScreenText();
    PressEsc(term);
    PressEsc(term);
    ASSERT_TRUE(Gone(term, "Zugeingabe"));
    term.SendBytes(ExitKeys());
    EXPECT_TRUE(EndsCleanly(term));
}

TEST(AppEndToEnd, AboutBoxIsCentredWithItsTitle) {
    PtyTerminal term(Kalmora());
    ASSERT_TRUE(IsUp(term));
    term.SendBytes(keys::Alt('k') + std::string(keys::kEnter));
    ASSERT_TRUE(term.WaitForText("Mehr im Readme-File")) << term.ScreenText();
    term.WaitForSilence();
    EXPECT_EQ(term.CellText(19, 7), "╔");
    EXPECT_EQ(term.CellText(60, 17), "╝");
    EXPECT_NE(term.RowText(7).find(" Kalmora V1.5 "), std::string::npos);
    EXPECT_EQ(term.Foreground(30, 7), kAnsiYellow);
    term.SendBytes(keys::kEnter);
    ASSERT_TRUE(term.WaitFor([&] { return term.CellText(19, 7) == "▓"; })) << term.ScreenText();
    term.SendBytes(ExitKeys());
    EXPECT_TRUE(EndsCleanly(term));
}

TEST(AppEndToEnd, FollowsAResize) {
    PtyTerminal term(Kalmora());
    ASSERT_TRUE(IsUp(term));
    term.Resize(100, 30);
    ASSERT_TRUE(term.WaitFor([&] { return term.CellText(99, 28) == "▓"; })) << term.ScreenText();
    term.WaitForSilence();
    EXPECT_EQ(term.RowText(29), std::string(100, ' '));
    term.SendBytes(keys::Alt('k') + std::string(keys::kEnter));
    // Centred in the new desktop of 100 by 28.
    ASSERT_TRUE(term.WaitForText("Mehr im Readme-File")) << term.ScreenText();
    term.WaitForSilence();
    EXPECT_EQ(term.CellText(29, 9), "╔") << term.ScreenText();
    PressEsc(term);
    ASSERT_TRUE(term.WaitFor([&] { return term.CellText(29, 9) == "▓"; })) << term.ScreenText();
    term.SendBytes(ExitKeys());
    EXPECT_TRUE(EndsCleanly(term));
}

TEST(AppEndToEnd, SignalsFromOutsideLeaveTheTerminalRestored) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGXCPU, SIGUSR1, SIGALRM}) {
        PtyTerminal term(Kalmora());
        ASSERT_TRUE(IsUp(term));
        term.Signal(sig);
        const auto status = term.WaitForExit();
        ASSERT_TRUE(status) << sig;
        EXPECT_TRUE(status->signaled && status->signal == sig) << Describe(*status);
        EXPECT_TRUE(term.Modes().IsPlain()) << sig << ": " << Describe(term.Modes());
        EXPECT_TRUE(term.TermiosAsStarted()) << sig;
    }
}

TEST(AppEndToEnd, CtrlKeysTypedInsideDoNotEndIt) {
    PtyTerminal term(Kalmora());
    ASSERT_TRUE(IsUp(term));
    term.SendBytes(keys::Ctrl('c') + keys::Ctrl('\\') + keys::Ctrl('z'));
    term.WaitForSilence();
    EXPECT_FALSE(term.WaitForExit(300));
    term.SendBytes(ExitKeys());
    EXPECT_TRUE(EndsCleanly(term));
}

} // namespace
