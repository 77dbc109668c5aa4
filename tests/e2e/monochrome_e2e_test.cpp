// The real program on a terminal without colours (TERM=vt100): what a person
// must tell apart still looks different.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "tests/e2e/kalmora_session.h"

namespace {

using e2e::EndsCleanly;
using e2e::IsUp;
using e2e::PtyTerminal;
using Key = e2e::keys::Key;

e2e::Options Vt100() {
    e2e::Options options = e2e::Kalmora();
    options.term = "vt100";
    return options;
}

// Everything a cell's look is made of.
auto LookAt(const PtyTerminal& term, int x, int y) {
    return std::tuple(term.Bold(x, y), term.Underline(x, y), term.Reverse(x, y),
                      term.Foreground(x, y), term.Background(x, y));
}

// The column at which a text starts in a UTF-8 row, or -1.
int Column(const std::string& row, std::string_view text) {
    const auto at = row.find(text);
    if (at == std::string::npos) return -1;
    int column = 0;
    for (std::size_t i = 0; i < at; ++i)
        if ((static_cast<unsigned char>(row[i]) & 0xC0) != 0x80) ++column;
    return column;
}

TEST(MonochromeEndToEnd, TheSelectedMenuEntryLooksDifferent) {
    PtyTerminal term(Vt100());
    ASSERT_TRUE(IsUp(term));
    // xterm's switch for the Alt key goes only to an xterm.
    EXPECT_FALSE(term.Modes().altSendsEscape);
    term.SendBytes(e2e::keys::Alt('e'));
    ASSERT_TRUE(term.WaitForText("Italienisch")) << term.ScreenText();
    term.WaitForSilence();
    // "Spanisch" on row 2 is selected, "Königsgambit" below it is not.
    EXPECT_NE(LookAt(term, 3, 2), LookAt(term, 3, 3));
    const auto selected = LookAt(term, 3, 2);
    const auto other = LookAt(term, 3, 3);

    // Down moves the selection: the two rows trade their looks.
    term.SendBytes(e2e::keys::Press(Key::Down));
    ASSERT_TRUE(term.WaitFor([&] { return LookAt(term, 3, 3) == selected; })) << term.ScreenText();
    EXPECT_EQ(LookAt(term, 3, 2), other);

    e2e::PressEsc(term);
    e2e::PressEsc(term);
    term.SendBytes(e2e::ExitKeys());
    EXPECT_TRUE(EndsCleanly(term));
}

TEST(MonochromeEndToEnd, SelectedTextOfAnInputLineLooksDifferent) {
    PtyTerminal term(Vt100());
    ASSERT_TRUE(IsUp(term));
    term.SendBytes(e2e::keys::Alt('s') + std::string(e2e::keys::kEnter));
    ASSERT_TRUE(term.WaitForText("Eingabe")) << term.ScreenText();
    term.WaitForSilence();
    term.SendBytes("Sf3");
    ASSERT_TRUE(term.WaitForText("Sf3")) << term.ScreenText();
    term.WaitForSilence();
    int x = -1, y = 0;
    for (; y < term.Rows() && x < 0; ++y)
        x = Column(term.RowText(y), "Sf3");
    --y;
    ASSERT_GE(x, 0);
    const auto plain = LookAt(term, x, y);
    EXPECT_EQ(plain, LookAt(term, x + 4, y)) << "the rest of the line";
    term.SendBytes(e2e::keys::Press(Key::Home, e2e::keys::kShift));
    ASSERT_TRUE(term.WaitFor([&] { return LookAt(term, x, y) != plain; })) << term.ScreenText();
    EXPECT_EQ(LookAt(term, x + 4, y), plain);

    e2e::PressEsc(term);
    term.SendBytes(e2e::ExitKeys());
    EXPECT_TRUE(EndsCleanly(term));
}

} // namespace
