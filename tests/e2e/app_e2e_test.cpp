// The real program in a pseudo-terminal, read back as a person's terminal
// shows it.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "tests/e2e/kalmora_session.h"

namespace {

using e2e::EndsCleanly;
using e2e::IsUp;
using e2e::Kalmora;
using e2e::PtyTerminal;
using namespace e2e; // the colour constants

std::string Exit() {
    return ExitKeys();
}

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
        << e2e::Describe(term.Modes());

    term.SendBytes(Exit());
    EXPECT_TRUE(EndsCleanly(term));
}

TEST(AppEndToEnd, MouseClickOnAMenuTitleOpensIt) {
    PtyTerminal term(Kalmora());
    ASSERT_TRUE(IsUp(term));
    const int x = static_cast<int>(term.RowText(0).find("Sonstiges"));
    term.SendBytes(e2e::mouse::Press(x, 0) + e2e::mouse::Release(x, 0));
    ASSERT_TRUE(term.WaitForText("Zugeingabe")) << term.ScreenText();
    term.SendBytes(e2e::keys::kEsc);
    term.WaitForSilence();
    term.SendBytes(e2e::keys::kEsc);
    ASSERT_TRUE(
        term.WaitFor([&] { return term.ScreenText().find("Zugeingabe") == std::string::npos; }));
    term.WaitForSilence();
    term.SendBytes(Exit());
    EXPECT_TRUE(EndsCleanly(term));
}

TEST(AppEndToEnd, AboutBoxIsCentredWithItsTitle) {
    PtyTerminal term(Kalmora());
    ASSERT_TRUE(IsUp(term));
    term.SendBytes(e2e::keys::Alt('k') + std::string(e2e::keys::kEnter));
    ASSERT_TRUE(term.WaitForText("Mehr im Readme-File")) << term.ScreenText();
    term.WaitForSilence();
    EXPECT_EQ(term.CellText(19, 7), "╔");
    EXPECT_EQ(term.CellText(60, 17), "╝");
    EXPECT_NE(term.RowText(7).find(" Kalmora V1.5 "), std::string::npos);
    EXPECT_EQ(term.Foreground(30, 7), kAnsiYellow);
    term.SendBytes(e2e::keys::kEnter);
    ASSERT_TRUE(term.WaitFor([&] { return term.CellText(19, 7) == "▓"; })) << term.ScreenText();
    term.SendBytes(Exit());
    EXPECT_TRUE(EndsCleanly(term));
}

TEST(AppEndToEnd, FollowsAResize) {
    PtyTerminal term(Kalmora());
    ASSERT_TRUE(IsUp(term));
    term.Resize(100, 30);
    ASSERT_TRUE(term.WaitFor([&] { return term.CellText(99, 28) == "▓"; })) << term.ScreenText();
    term.WaitForSilence();
    EXPECT_EQ(term.RowText(29), std::string(100, ' '));
    term.SendBytes(e2e::keys::Alt('k') + std::string(e2e::keys::kEnter));
    // Centred in the new desktop of 100 by 28.
    ASSERT_TRUE(term.WaitForText("Mehr im Readme-File")) << term.ScreenText();
    term.WaitForSilence();
    EXPECT_EQ(term.CellText(29, 9), "╔") << term.ScreenText();
    // A lone Esc, then a pause as a person makes, before the next Alt key.
    term.SendBytes(e2e::keys::kEsc);
    ASSERT_TRUE(term.WaitFor([&] { return term.CellText(29, 9) == "▓"; })) << term.ScreenText();
    term.SendBytes(Exit());
    EXPECT_TRUE(EndsCleanly(term));
}

TEST(AppEndToEnd, SignalsFromOutsideLeaveTheTerminalRestored) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGXCPU, SIGUSR1, SIGALRM}) {
        PtyTerminal term(Kalmora());
        ASSERT_TRUE(IsUp(term));
        term.Signal(sig);
        const auto status = term.WaitForExit();
        ASSERT_TRUE(status) << sig;
        EXPECT_TRUE(status->signaled && status->signal == sig) << e2e::Describe(*status);
        EXPECT_TRUE(term.Modes().IsPlain()) << sig << ": " << e2e::Describe(term.Modes());
        EXPECT_TRUE(term.TermiosAsStarted()) << sig;
    }
}

TEST(AppEndToEnd, CtrlKeysTypedInsideDoNotEndIt) {
    PtyTerminal term(Kalmora());
    ASSERT_TRUE(IsUp(term));
    term.SendBytes(e2e::keys::Ctrl('c') + e2e::keys::Ctrl('\\') + e2e::keys::Ctrl('z'));
    term.WaitForSilence();
    EXPECT_FALSE(term.WaitForExit(300));
    term.SendBytes(Exit());
    EXPECT_TRUE(EndsCleanly(term));
}

} // namespace
