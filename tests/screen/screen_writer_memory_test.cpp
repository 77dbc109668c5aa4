// The screen writer when memory runs out in the middle of an update: every
// allocation of a scroll's update fails in turn, and whatever the grid does
// next (grow, move again), the next update repaints the whole screen.
#include <gtest/gtest.h>

#include <new>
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

TEST(ScreenWriterMemoryTest, AnUpdateCutShortLeavesTheNextOneWhole) {
    const std::string clear = XtermCodes().clearScreen;
    for (long n = 0;; ++n) {
        ScreenWriter writer(XtermCodes());
        ScreenBuffer grid(80, 25);
        DrawLines(grid, 0);
        writer.Update(grid, 80, 25);
        // Scrolled by a line: the update weighs the scroll against drawing
        // as it stands, with a journal of what it changed.
        grid.MoveRows(TRect(1, 0, 79, 25), 1);
        DrawLines(grid, 1);
        bool failed = false;
        kalmora::testing::FailAllocationAfter(n);
        try {
            writer.Update(grid, 80, 25);
        } catch (const std::bad_alloc&) {
            failed = true;
        }
        kalmora::testing::FailAllocationAfter(-1);
        if (!failed) break;
        // Taller, and moved again: all of it goes out, from a clear screen.
        ScreenBuffer taller(100, 40);
        DrawLines(taller, 2);
        const std::string out = writer.Update(taller, 100, 40);
        EXPECT_NE(out.find(clear), std::string::npos) << "allocation " << n;
        taller.MoveRows(TRect(1, 0, 99, 40), -1);
        DrawLines(taller, 1);
        EXPECT_FALSE(writer.Update(taller, 100, 40).empty()) << "allocation " << n;
    }
}

} // namespace
} // namespace ui
