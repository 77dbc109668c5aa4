// The screen writer when memory runs out in the middle of an update: the
// update goes on without remembering its codes, or repaints the whole screen
// from what the writer holds, so it never fails for memory and never sends
// half a change; and whatever the grid does next (grow, move again), the
// next updates are whole. A twin writer with memory to spare says what the
// update would have sent.
#include <gtest/gtest.h>

#include <string>

#include "screen/failing_allocation.h"
#include "support/xterm_codes.h"
#include "ui/core/screen_buffer.h"
#include "ui/driver/screen_writer.h"

namespace ui {
namespace {

// A text window's rows: a line of letters in each, a frame column either side.
void DrawLines(ScreenBuffer& grid, int first) {
    for (int y = 0; y < grid.Height(); ++y) {
        grid.At(0, y) = {0xBA, 0x1F};
        for (int x = 1; x < grid.Width() - 1; ++x)
            grid.At(x, y) = {static_cast<std::uint8_t>(x < 20 ? 'a' + (first + y) % 26 : ' '),
                             0x1E};
        grid.At(grid.Width() - 1, y) = {0xB1, 0x31};
    }
}

// What a writer that knows nothing of the terminal sends for the grid.
std::string Repainted(const ScreenBuffer& grid) {
    ScreenWriter fresh(XtermCodes());
    return fresh.Update(grid, grid.Width(), grid.Height());
}

TEST(ScreenWriterMemoryTest, AnUpdateThatRunsOutRepaintsAndTheNextOnesAreWhole) {
    const std::string clear = XtermCodes().clearScreen;
    for (long n = 0;; ++n) {
        ScreenWriter writer(XtermCodes()), twin(XtermCodes());
        ScreenBuffer grid(80, 25);
        DrawLines(grid, 0);
        writer.Update(grid, 80, 25);
        twin.Update(grid, 80, 25);
        // Scrolled by a line: the update weighs the scroll against drawing
        // as it stands, with a journal of what it changed.
        grid.MoveRows(TRect(1, 0, 79, 25), 1);
        DrawLines(grid, 1);
        kalmora::testing::FailAllocationAfter(n);
        const std::string out = writer.Update(grid, 80, 25);
        const bool failed = kalmora::testing::AllocationFailed();
        kalmora::testing::FailAllocationAfter(-1);
        if (!failed) break;
        const std::string wanted = twin.Update(grid, 80, 25);
        EXPECT_TRUE(out == wanted || out == Repainted(grid)) << "allocation " << n;
        // Taller, and moved again: all of it goes out, from a clear screen.
        ScreenBuffer taller(100, 40);
        DrawLines(taller, 2);
        EXPECT_NE(writer.Update(taller, 100, 40).find(clear), std::string::npos)
            << "allocation " << n;
        taller.MoveRows(TRect(1, 0, 99, 40), -1);
        DrawLines(taller, 1);
        EXPECT_FALSE(writer.Update(taller, 100, 40).empty()) << "allocation " << n;
    }
}

TEST(ScreenWriterMemoryTest, WithNoMemoryAtAllEveryUpdateIsWholeFromWhatWasReserved) {
    constexpr int kWidth = 200, kHeight = 60;
    ScreenWriter writer(XtermCodes()), twin(XtermCodes());
    ScreenBuffer small(80, 25);
    DrawLines(small, 0);
    writer.Update(small, 80, 25);
    // The terminal grows, and the writer is told before the grid does.
    writer.Reserve(kWidth, kHeight);
    ScreenBuffer grid(kWidth, kHeight);
    bool repainted = false;
    // Scrolls, pages, a cursor, rows written anew: none may fail, and each
    // is drawn as it should be or repainted whole.
    for (int step = 0; step <= 12; ++step) {
        if (step > 0 && step % 3 == 0) {
            grid.MoveRows(TRect(1, 0, kWidth - 1, kHeight), step % 2 == 0 ? 1 : -kHeight / 2);
        }
        DrawLines(grid, step * 7);
        grid.cursorVisible = step % 2 == 0;
        grid.cursor = {step, step};
        kalmora::testing::RunShortAfter(0);
        std::string out;
        EXPECT_NO_THROW(writer.Update(grid, kWidth, kHeight,
                                      [&](std::string_view piece) {
                                          const kalmora::testing::UncountedAllocations testsOwn;
                                          out += piece;
                                      }))
            << "step " << step;
        const bool failed = kalmora::testing::AllocationFailed();
        kalmora::testing::FailAllocationAfter(-1);
        const std::string wanted = twin.Update(grid, kWidth, kHeight);
        if (failed && out != wanted) {
            EXPECT_EQ(out, Repainted(grid)) << "step " << step;
            repainted = true;
            // The twin knows the terminal as a repaint leaves it.
            twin = ScreenWriter(XtermCodes());
            twin.Update(grid, kWidth, kHeight);
        } else {
            EXPECT_EQ(out, wanted) << "step " << step;
        }
    }
    EXPECT_TRUE(repainted) << "memory never ran out";
}

} // namespace
} // namespace ui
