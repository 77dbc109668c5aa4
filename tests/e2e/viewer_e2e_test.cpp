// Text windows and the move input through a real terminal.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "tests/e2e/kalmora_session.h"

namespace {

using namespace e2e;

// The lines of a shipped text as UTF-8, as the window shows them.
std::vector<std::string> ShippedLines(const std::string& name) {
    std::ifstream in(std::string(KALMORA_DATA_DIR) + "/" + name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(base::cp437::ToUtf8(bytes.substr(start, end - start)));
    return lines;
}

// The text in a window's interior row, without the frame and trailing blanks.
std::string Interior(const PtyTerminal& term, int row, int left = 0) {
    std::string text;
    for (int x = left + 1; x < term.Columns() - 1; ++x)
        text += term.CellText(x, row);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

TEST(ViewerEndToEnd, OpenScrollDragAndCloseAWindow) {
    const std::vector<std::string> lines = ShippedLines("Span");
    ASSERT_GT(lines.size(), 60u);
    PtyTerminal term(Kalmora());
    ASSERT_TRUE(IsUp(term));

    term.SendBytes(keys::Alt('e') + std::string(keys::kEnter));
    ASSERT_TRUE(term.WaitForText(" Span ")) << term.ScreenText();
    term.WaitForSilence();
    EXPECT_EQ(term.CellText(0, 1), "╔");
    EXPECT_EQ(Interior(term, 2), lines[0]);
    EXPECT_EQ(term.Foreground(0, 1), kAnsiDarkGray);
    EXPECT_EQ(term.Foreground(3, 3), kAnsiWhite);

    // PgDn pages by the interior's height (21 rows) less one.
    term.SendBytes(keys::Press(keys::Key::PageDown));
    ASSERT_TRUE(term.WaitFor([&] { return Interior(term, 2) == lines[20]; })) << term.ScreenText();
    // One notch of the wheel scrolls three lines.
    term.SendBytes(mouse::WheelDown(30, 10));
    ASSERT_TRUE(term.WaitFor([&] { return Interior(term, 2) == lines[23]; })) << term.ScreenText();

    // Drag the window by its title: down by 4 rows, right by 10 columns.
    term.SendBytes(mouse::Press(40, 1) + mouse::Drag(45, 3) + mouse::Drag(50, 5) +
                   mouse::Release(50, 5));
    ASSERT_TRUE(term.WaitFor([&] { return term.CellText(10, 5) == "╔"; })) << term.ScreenText();
    term.WaitForSilence();
    EXPECT_EQ(term.CellText(5, 3), "▓");
    EXPECT_EQ(Interior(term, 6, 10).substr(0, 20), lines[23].substr(0, 20));

    // The close icon sits at columns 2-4 of the frame's top row.
    term.SendBytes(mouse::Press(13, 5) + mouse::Release(13, 5));
    ASSERT_TRUE(term.WaitFor([&] { return term.CellText(10, 5) == "▓"; })) << term.ScreenText();
    term.WaitForSilence();
    EXPECT_EQ(term.ScreenText().find(" Span "), std::string::npos);

    term.SendBytes(ExitKeys());
    EXPECT_TRUE(EndsCleanly(term));
}

TEST(MoveInputEndToEnd, NamesSpanischFromTypedMoves) {
    PtyTerminal term(Kalmora());
    ASSERT_TRUE(IsUp(term));
    term.SendBytes(keys::Alt('s') + std::string(keys::kEnter));
    ASSERT_TRUE(term.WaitForText("1.Zug Weiß:")) << term.ScreenText();
    term.WaitForSilence();
    std::string typed;
    for (const char* move : {"e4", "e5", "Sf3", "Sc6", "Lb5"})
        typed += std::string(move) + std::string(keys::kTab);
    term.SendBytes(typed);
    ASSERT_TRUE(term.WaitForText("Lb5")) << term.ScreenText();
    term.SendBytes(keys::kEnter);
    ASSERT_TRUE(term.WaitForText("Openingname: Spanisch")) << term.ScreenText();
    EXPECT_TRUE(term.WaitForText("siehe unter: Spanisch")) << term.ScreenText();
    term.WaitForSilence();
    term.SendBytes(keys::kEnter);
    ASSERT_TRUE(Gone(term, "Openingname"));
    term.SendBytes(ExitKeys());
    EXPECT_TRUE(EndsCleanly(term));
}

TEST(MoveInputEndToEnd, UmlautsTypedInUtf8ReadBack) {
    PtyTerminal term(Kalmora());
    ASSERT_TRUE(IsUp(term));
    term.SendBytes(keys::Alt('s') + std::string(keys::kEnter));
    ASSERT_TRUE(term.WaitForText("1.Zug Weiß:")) << term.ScreenText();
    term.WaitForSilence();
    term.SendBytes("Weiß");
    // The first input line: screen row 4, its text from column 17, green on
    // blue.
    ASSERT_TRUE(term.WaitFor([&] {
        return term.CellText(17, 4) + term.CellText(18, 4) + term.CellText(19, 4) +
                   term.CellText(20, 4) ==
               "Weiß";
    })) << term.ScreenText();
    EXPECT_EQ(term.Foreground(17, 4), 2);
    EXPECT_EQ(term.Background(17, 4), 4);
    PressEsc(term);
    EXPECT_EQ(term.BellCount(), 1);
    term.SendBytes(ExitKeys());
    EXPECT_TRUE(EndsCleanly(term));
}

} // namespace
