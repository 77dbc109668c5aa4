#include "ui/driver/scroll_finder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/core/screen_buffer.h"

namespace ui {
namespace {

// A screen of rows written as text, one character a cell.
ScreenBuffer GridOf(const std::vector<std::string>& rows) {
    ScreenBuffer grid(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < grid.Height(); ++y)
        for (int x = 0; x < grid.Width(); ++x)
            grid.At(x, y) = {static_cast<std::uint8_t>(
                                 rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]),
                             0x1E};
    return grid;
}

PackedGrid PackedOf(const ScreenBuffer& grid) {
    PackedGrid packed;
    packed.Resize(grid.Width(), grid.Height(), false);
    for (int y = 0; y < grid.Height(); ++y)
        packed.Take(y, &grid.At(0, y));
    return packed;
}

ShownScreen ShownOf(const PackedGrid& grid) {
    ShownScreen shown;
    const auto h = static_cast<std::size_t>(grid.Height());
    shown.rowAt.resize(h);
    for (int y = 0; y < grid.Height(); ++y) {
        shown.rowAt[static_cast<std::size_t>(y)] = y;
        shown.cells.insert(shown.cells.end(), grid.Row(y), grid.Row(y) + grid.Width());
    }
    shown.hashes.assign(h, 0);
    shown.hashStale.assign(h, 1);
    shown.unknownRows.assign(h, 0);
    return shown;
}

struct Case {
    const char* name;
    std::vector<std::string> before, after;
    bool canUp, canDown;
    bool found;
    Scroll want;
};

// Ten-cell rows; a text of distinct lines between a top and a bottom row,
// with a scroll bar in the last column.
TEST(ScrollFinderTest, FindsTheBlockThatMoved) {
    const std::vector<std::string> text = {"menu......", "line 1   |", "line 2   |", "line 3   #",
                                           "line 4   |", "line 5   |", "status...."};
    const Case cases[] = {
        {"a line up, the new one below",
         text,
         {"menu......", "line 2   |", "line 3   |", "line 4   #", "line 5   |", "line 6   |",
          "status...."},
         true,
         true,
         true,
         {1, true, 1, 5}},
        {"two lines down",
         text,
         {"menu......", "line A   |", "line B   |", "line 1   #", "line 2   |", "line 3   |",
          "status...."},
         true,
         true,
         true,
         {2, false, 1, 5}},
        // The rows beside the block differ in a cell: they move with it.
        {"a page of text moved under a fixed frame",
         {"menu......", "a.........", "b.........", "c.........", "d.........", "e.........",
          "status...."},
         {"menu......", "c........#", "d.........", "e.........", "f.........", "g........#",
          "status...."},
         true,
         true,
         true,
         {2, true, 1, 5}},
        {"nothing stands elsewhere",
         text,
         {"menu......", "line X   |", "line 2   |", "line Y   #", "line 4   |", "line 5   |",
          "status...."},
         true,
         true,
         false,
         {}},
        {"the terminal cannot scroll down",
         text,
         {"menu......", "line A   |", "line B   |", "line 1   #", "line 2   |", "line 3   |",
          "status...."},
         true,
         false,
         false,
         {}},
        {"the terminal cannot scroll at all",
         text,
         {"menu......", "line 2   |", "line 3   |", "line 4   #", "line 5   |", "line 6   |",
          "status...."},
         false,
         false,
         false,
         {}},
        // Two lines moved by one, four by two: the larger block wins.
        {"the block with the most rows",
         {"r0........", "r1........", "r2........", "r3........", "r4........", "r5........",
          "r6........", "r7........", "r8........"},
         {"r1........", "r2........", "xx........", "r5........", "r6........", "r7........",
          "r8........", "yy........", "zz........"},
         true,
         true,
         true,
         {2, true, 3, 8}},
    };
    for (const Case& c : cases) {
        const PackedGrid next = PackedOf(GridOf(c.after));
        const ShownScreen shown = ShownOf(PackedOf(GridOf(c.before)));
        std::vector<int> changed;
        for (int y = 0; y < next.Height(); ++y)
            if (!shown.Shows(y, next, y)) changed.push_back(y);
        ScrollFinder finder(c.canUp, c.canDown);
        const std::optional<Scroll> scroll = finder.Find(shown, next, changed);
        ASSERT_EQ(scroll.has_value(), c.found) << c.name;
        if (!scroll) continue;
        EXPECT_EQ(scroll->n, c.want.n) << c.name;
        EXPECT_EQ(scroll->up, c.want.up) << c.name;
        EXPECT_EQ(scroll->top, c.want.top) << c.name;
        EXPECT_EQ(scroll->bottom, c.want.bottom) << c.name;
    }
}

// A row the terminal may not show as known never votes, whatever its cells.
TEST(ScrollFinderTest, UnknownRowsDoNotVote) {
    const ScreenBuffer before = GridOf({"a.", "b.", "c.", "d."});
    const PackedGrid next = PackedOf(GridOf({"b.", "c.", "d.", "e."}));
    ShownScreen shown = ShownOf(PackedOf(before));
    shown.unknownRows.assign(4, 1);
    ScrollFinder finder(true, true);
    EXPECT_FALSE(finder.Find(shown, next, {0, 1, 2, 3}).has_value());
}

} // namespace
} // namespace ui
