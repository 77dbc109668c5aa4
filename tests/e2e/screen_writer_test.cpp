// The bytes the screen writer sends, shown by a terminal emulator: after
// every update the emulator must show exactly the grid, however the grid
// changed, and a scrolled text must cost a scroll and the new line, not a
// redraw.
#include "ui/driver/screen_writer.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <algorithm>
#include <random>
#include <string>

#include "base/cp437.h"
#include "support/xterm_codes.h"

namespace ui {
namespace {

class Emulator {
  public:
    Emulator(int width, int height) : vterm_(vterm_new(height, width)) {
        vterm_set_utf8(vterm_, 1);
        screen_ = vterm_obtain_screen(vterm_);
        vterm_screen_reset(screen_, 1);
    }
    ~Emulator() { vterm_free(vterm_); }
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    void Feed(const std::string& bytes) { vterm_input_write(vterm_, bytes.data(), bytes.size()); }

    // The first cell that differs from the grid, as text; empty when none.
    std::string Difference(const ScreenBuffer& grid) const {
        for (int y = 0; y < grid.Height(); ++y)
            for (int x = 0; x < grid.Width(); ++x) {
                VTermScreenCell cell{};
                vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell);
                const Cell want = grid.At(x, y);
                const char32_t ch = cell.chars[0] == 0 ? U' ' : cell.chars[0];
                const bool blank = want.ch == ' ' || want.ch == 0;
                const bool same = ch == (want.ch == 0 ? U' ' : base::cp437::ToUnicode(want.ch)) &&
                                  Index(cell.bg) == ((want.attr >> 4) & 7) &&
                                  (blank || Index(cell.fg) == (want.attr & 15));
                if (!same)
                    return "cell " + std::to_string(x) + "," + std::to_string(y) + ": shows U+" +
                           std::to_string(static_cast<unsigned>(ch)) + " fg " +
                           std::to_string(Index(cell.fg)) + " bg " +
                           std::to_string(Index(cell.bg)) + ", wants byte " +
                           std::to_string(want.ch) + " attr " + std::to_string(want.attr);
            }
        return {};
    }
    VTermPos Cursor() const {
        VTermPos pos{};
        vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
        return pos;
    }

  private:
    static int Index(VTermColor colour) {
        return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -1;
    }
    VTerm* vterm_;
    VTermScreen* screen_;
};

// A full-width window as the program draws one: frame, text rows, and a
// scroll bar whose arrows and thumb stay put while the text moves.
void DrawTextWindow(ScreenBuffer& grid, int first) {
    const int w = grid.Width(), h = grid.Height();
    for (int x = 0; x < w; ++x) {
        grid.At(x, 0) = {'x', 0x70};
        grid.At(x, 1) = {0xCD, 0x1F};
        grid.At(x, h - 2) = {0xCD, 0x1F};
        grid.At(x, h - 1) = {' ', 0x70};
    }
    for (int y = 2; y < h - 2; ++y) {
        grid.At(0, y) = {0xBA, 0x1F};
        const int line = first + y - 2;
        const int length = (line * 37) % 90;
        for (int x = 1; x < w - 1; ++x) {
            const int column = x - 1;
            grid.At(x, y) = {
                static_cast<std::uint8_t>(column < length ? 'a' + (line + column) % 26 : ' '),
                0x1E};
        }
        const int bar = y == 2 ? 0x1E : (y == h - 3 ? 0x1F : 0xB1);
        grid.At(w - 1, y) = {static_cast<std::uint8_t>(bar), 0x31};
    }
    grid.At(w - 1, 5) = {0xFE, 0x31};
}

TEST(ScreenWriterTest, UnchangedGridSendsNothing) {
    ScreenWriter writer(XtermCodes());
    ScreenBuffer grid(80, 25);
    DrawTextWindow(grid, 0);
    writer.Update(grid, 80, 25);
    EXPECT_EQ(writer.Update(grid, 80, 25), "");
}

TEST(ScreenWriterTest, ScrolledTextCostsAScrollAndTheNewRow) {
    for (const auto& [w, h] : {std::pair{80, 25}, std::pair{200, 60}, std::pair{300, 100}}) {
        ScreenWriter writer(XtermCodes());
        Emulator terminal(w, h);
        ScreenBuffer grid(w, h);
        DrawTextWindow(grid, 0);
        terminal.Feed(writer.Update(grid, w, h));
        const int page = h - 4;
        for (const int first : {1, 2, page + 2, page + 1, page}) {
            DrawTextWindow(grid, first);
            const std::string bytes = writer.Update(grid, w, h);
            terminal.Feed(bytes);
            EXPECT_EQ(terminal.Difference(grid), "") << w << "x" << h << " " << first;
            if (first == page + 2) continue; // a page: some rows change anyway
            EXPECT_TRUE(bytes.find("\033[1S") != std::string::npos ||
                        bytes.find("\033[1T") != std::string::npos)
                << w << "x" << h << " " << first;
            // The new row (at most 89 letters), the moved arrows and thumb,
            // and a few moves and (here long-winded) colour changes.
            EXPECT_LT(bytes.size(), 250u)
                << w << "x" << h << " " << first << testing::PrintToString(bytes);
        }
    }
}

// The program draws a text's scroll bar before the text: when the thumb
// moves with a page, its rows are written before the grid moves the text.
// The update still goes out as the move's scroll, and costs what the same
// page costs with the thumb left where it was.
TEST(ScreenWriterTest, ThumbWrittenBeforeTheMoveKeepsTheScroll) {
    for (const auto& [w, h] : {std::pair{80, 25}, std::pair{300, 100}}) {
        auto page = [&, w = w, h = h](bool thumbMoves, Emulator& terminal) {
            ScreenWriter writer(XtermCodes());
            ScreenBuffer grid(w, h);
            DrawTextWindow(grid, 0);
            terminal.Feed(writer.Update(grid, w, h));
            const int rows = h - 4, dy = rows - 1;
            if (thumbMoves) {
                grid.At(w - 1, 5) = {0xB1, 0x31};
                grid.At(w - 1, 6) = {0xFE, 0x31};
            }
            grid.MoveRows(TRect(1, 2, w - 1, h - 2), dy);
            // The rows that came in, drawn as the text's lines dy on.
            ScreenBuffer whole(w, h);
            DrawTextWindow(whole, dy);
            for (int y = h - 2 - dy; y < h - 2; ++y)
                for (int x = 1; x < w - 1; ++x)
                    grid.At(x, y) = whole.At(x, y);
            std::string bytes = writer.Update(grid, w, h);
            terminal.Feed(bytes);
            EXPECT_EQ(terminal.Difference(grid), "") << w << "x" << h << " " << thumbMoves;
            return bytes;
        };
        Emulator still(w, h), moved(w, h);
        const std::string stillBytes = page(false, still);
        const std::string movedBytes = page(true, moved);
        const std::string scroll = "\033[" + std::to_string(h - 5) + "S";
        EXPECT_NE(movedBytes.find(scroll), std::string::npos) << w << "x" << h;
        EXPECT_LT(movedBytes.size(), stillBytes.size() + 40) << w << "x" << h;
    }
}

// Character 0 in black on black is a cell like any other, also where the
// terminal's scroll left cells the writer does not know (erased without
// back colour erase).
TEST(ScreenWriterTest, NulInBlackIsDrawnWhereTheScrollLeftUnknownCells) {
    ScreenWriter writer(XtermCodes(false));
    Emulator terminal(20, 6);
    ScreenBuffer grid(20, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 20; ++x)
            grid.At(x, y) = {static_cast<std::uint8_t>('a' + y), 0x1E};
    terminal.Feed(writer.Update(grid, 20, 6));
    grid.MoveRows(TRect(0, 0, 20, 6), 1);
    for (int x = 0; x < 20; ++x)
        grid.At(x, 5) = {0, 0};
    terminal.Feed(writer.Update(grid, 20, 6));
    EXPECT_EQ(terminal.Difference(grid), "");
}

// Where the colours in force erase to the same background as the blanks
// that come in want, the scroll goes out without a change of colour first.
TEST(ScreenWriterTest, ScrollKeepsAColourThatErasesAlike) {
    auto sent = [](bool alike) {
        TerminalCodes codes = XtermCodes();
        if (alike)
            for (int a = 0; a < 256; ++a)
                codes.eraseLook[static_cast<std::size_t>(a)] =
                    static_cast<std::uint8_t>(1 + ((a >> 4) & 7));
        ScreenWriter writer(codes);
        Emulator terminal(80, 25);
        ScreenBuffer grid(80, 25);
        // The scroll bar on the text's background, as in the program.
        auto draw = [&](int first) {
            DrawTextWindow(grid, first);
            for (int y = 0; y < 25; ++y)
                if (grid.At(79, y).attr == 0x31) grid.At(79, y).attr = 0x13;
        };
        draw(0);
        terminal.Feed(writer.Update(grid, 80, 25));
        std::size_t bytes = 0;
        for (int first = 1; first <= 30; ++first) {
            draw(first);
            const std::string out = writer.Update(grid, 80, 25);
            terminal.Feed(out);
            EXPECT_EQ(terminal.Difference(grid), "") << alike << " " << first;
            bytes += out.size();
        }
        return bytes;
    };
    EXPECT_LT(sent(true), sent(false));
}

struct Mutation {
    bool backColourErase;
    unsigned seed;
    int width = 40;
    int height = 12;
};

class ScreenWriterRandomTest : public ::testing::TestWithParam<Mutation> {};

// Random grids, each made from the last by moving blocks of rows (drawn
// again, or moved by the grid itself), filling rectangles and spraying
// cells, on screens up to 300x100: the emulator
// always ends up with the grid and the cursor where the grid has it. The
// grid is changed in place, so the writer looks only at the rows written.
TEST_P(ScreenWriterRandomTest, EmulatorShowsEveryGrid) {
    const int w = GetParam().width, h = GetParam().height;
    std::mt19937 random(GetParam().seed);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    ScreenWriter writer(XtermCodes(GetParam().backColourErase));
    Emulator terminal(w, h);
    ScreenBuffer grid(w, h);
    auto mutate = [&](int what) {
        if (what <= 1) {
            // A block of rows moves up or down.
            const int top = pick(h - 1), bottom = top + 1 + pick(h - top - 1);
            const int n = 1 + pick(bottom - top);
            ScreenBuffer before = grid;
            for (int y = top; y <= bottom; ++y) {
                const int from = what == 0 ? y + n : y - n;
                for (int x = 0; x < w; ++x)
                    grid.At(x, y) =
                        from >= top && from <= bottom
                            ? before.At(x, from)
                            : Cell{static_cast<std::uint8_t>(pick(3) ? ' ' : 'A' + pick(26)),
                                   static_cast<std::uint8_t>(pick(4) * 0x11)};
            }
        } else if (what == 2) {
            const int x0 = pick(w), y0 = pick(h), x1 = x0 + pick(w - x0), y1 = y0 + pick(h - y0);
            const Cell fill{static_cast<std::uint8_t>(pick(2) ? ' ' : pick(256)),
                            static_cast<std::uint8_t>(pick(128))};
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    grid.At(x, y) = fill;
        } else if (what <= 4) {
            for (int i = pick(w * h / 24); i > 0; --i)
                grid.At(pick(w), pick(h)) = {static_cast<std::uint8_t>(pick(256)),
                                             static_cast<std::uint8_t>(pick(128))};
        } else {
            // The grid moves a rectangle's rows itself (a scrolled text),
            // and the rows that came in are mostly written afterwards.
            const int x0 = pick(w), y0 = pick(h - 1);
            const TRect area(x0, y0, x0 + 1 + pick(w - x0), y0 + 2 + pick(h - y0 - 1));
            const int dy = (1 + pick(std::max(1, area.Height() / 2))) * (pick(2) ? 1 : -1);
            grid.MoveRows(area, dy);
            if (pick(4) != 0) {
                const int n = std::min(dy > 0 ? dy : -dy, area.Height());
                const int first = dy > 0 ? area.b.y - n : area.a.y;
                for (int y = first; y < first + n; ++y)
                    for (int x = area.a.x; x < area.b.x; ++x)
                        grid.At(x, y) = {static_cast<std::uint8_t>(pick(3) ? ' ' : 'a' + pick(26)),
                                         static_cast<std::uint8_t>(pick(4) * 0x11)};
            }
        }
    };
    for (int step = 0; step < 300; ++step) {
        // One change, or two: a move may follow or precede other writes.
        for (int changes = 1 + pick(2); changes > 0; --changes)
            mutate(pick(8));
        grid.cursorVisible = pick(2) == 0;
        grid.cursor = {pick(w), pick(h)};
        if (step % 97 == 0) writer.Invalidate();
        terminal.Feed(writer.Update(grid, w, h));
        ASSERT_EQ(terminal.Difference(grid), "") << "step " << step;
        if (grid.cursorVisible) {
            EXPECT_EQ(terminal.Cursor().col, grid.cursor.x) << "step " << step;
            EXPECT_EQ(terminal.Cursor().row, grid.cursor.y) << "step " << step;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ScreenWriterRandomTest,
                         ::testing::Values(Mutation{true, 1}, Mutation{true, 2}, Mutation{true, 3},
                                           Mutation{false, 4}, Mutation{false, 5},
                                           Mutation{true, 6, 80, 25}, Mutation{false, 7, 80, 25},
                                           Mutation{true, 8, 200, 60}, Mutation{false, 9, 200, 60},
                                           Mutation{true, 10, 300, 100},
                                           Mutation{false, 11, 300, 100}),
                         [](const auto& testCase) {
                             const Mutation& m = testCase.param;
                             return "Seed" + std::to_string(m.seed) + "_" +
                                    std::to_string(m.width) + "x" + std::to_string(m.height) +
                                    (m.backColourErase ? "_BackColourErase" : "");
                         });

} // namespace
} // namespace ui
