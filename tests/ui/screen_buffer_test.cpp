// The grid's row stamps and moves, which tell the screen writer what it
// must look at: a row written as it stands keeps its stamp, and a move
// shifts only the cells of its rectangle and says which stamps it gave.
#include "ui/core/screen_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace ui {
namespace {

// Row y as its characters.
std::string Row(const ScreenBuffer& grid, int y) {
    std::string text;
    for (int x = 0; x < grid.Width(); ++x)
        text += static_cast<char>(grid.At(x, y).ch);
    return text;
}

ScreenBuffer Lettered(int width, int height) {
    ScreenBuffer grid(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            grid.At(x, y) = {static_cast<std::uint8_t>('a' + y), 0x1E};
    return grid;
}

TEST(ScreenBufferTest, AWriteThatChangesNothingKeepsTheRowsStamp) {
    ScreenBuffer grid = Lettered(4, 2);
    const Cell same[2] = {{'a', 0x1E}, {'a', 0x1E}};
    const std::uint64_t before = grid.RowStamp(0);
    grid.Write(1, 0, same, 2);
    grid.Fill(0, 0, {'a', 0x1E}, 4);
    EXPECT_EQ(grid.RowStamp(0), before);

    const Cell other[1] = {{'a', 0x1F}}; // another colour is a change
    grid.Write(3, 0, other, 1);
    EXPECT_GT(grid.RowStamp(0), before);
    grid.Fill(0, 1, {'x', 0x1E}, 2);
    EXPECT_EQ(Row(grid, 1), "xxbb");
    EXPECT_GT(grid.RowStamp(1), grid.RowStamp(0));
}

// A column (a scroll bar) written over rows that moved by their places:
// each cell lands in its row, and only the rows it changed are stamped.
TEST(ScreenBufferTest, AColumnStampsOnlyTheRowsItChanges) {
    ScreenBuffer grid = Lettered(8, 5);
    grid.MoveRows(TRect(1, 0, 7, 5), 2);
    const Cell bar[4] = {{'b', 0x1E}, {'#', 0x1E}, {'d', 0x1E}, {'e', 0x1F}};
    std::uint64_t before[5];
    for (int y = 0; y < 5; ++y)
        before[y] = grid.RowStamp(y);
    grid.WriteColumn(7, 1, bar, 4);
    const char* const rows[] = {"acccccca", "bddddddb", "ceeeeee#", "dddddddd", "eeeeeeee"};
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(Row(grid, y), rows[y]) << y;
    EXPECT_EQ(grid.At(7, 4).attr, 0x1F);
    const bool stamped[] = {false, false, true, false, true};
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(grid.RowStamp(y) != before[y], stamped[y]) << y;
}

TEST(ScreenBufferTest, MovesOnlyTheRectanglesCellsAndSaysWhatItStamped) {
    for (const int dy : {1, 2, -1}) {
        ScreenBuffer grid = Lettered(5, 6);
        const std::uint64_t latest = grid.Stamp();
        // The area's rows were last written in row 4; row 5 came after.
        const std::uint64_t areaWritten = grid.RowStamp(4);
        ASSERT_LT(areaWritten, latest);
        grid.MoveRows(TRect(1, 1, 4, 5), dy);
        ASSERT_EQ(grid.MoveCount(), 1u) << dy;
        const ScreenBuffer::RowMove* move = grid.Move(0);
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->area, TRect(1, 1, 4, 5));
        EXPECT_EQ(move->dy, dy);
        EXPECT_EQ(move->before, areaWritten);
        EXPECT_EQ(move->first, latest + 1);
        EXPECT_EQ(move->last, grid.Stamp());
        for (int y = 1; y < 5; ++y) {
            EXPECT_GE(grid.RowStamp(y), move->first) << dy << " " << y;
            EXPECT_LE(grid.RowStamp(y), move->last) << dy << " " << y;
        }
        // Outside the rectangle nothing moved; the rows that came in keep
        // what they held.
        EXPECT_EQ(Row(grid, 0), "aaaaa");
        EXPECT_EQ(Row(grid, 5), "fffff");
        if (dy == 1) {
            EXPECT_EQ(Row(grid, 1), "bcccb");
            EXPECT_EQ(Row(grid, 3), "deeed");
            EXPECT_EQ(Row(grid, 4), "eeeee");
        } else if (dy == 2) {
            EXPECT_EQ(Row(grid, 1), "bdddb");
            EXPECT_EQ(Row(grid, 2), "ceeec");
            EXPECT_EQ(Row(grid, 3), "ddddd");
        } else {
            EXPECT_EQ(Row(grid, 1), "bbbbb");
            EXPECT_EQ(Row(grid, 2), "cbbbc");
            EXPECT_EQ(Row(grid, 4), "eddde");
        }
    }
}

// Every cell different, so that a cell in the wrong place shows.
ScreenBuffer Numbered(int width, int height) {
    ScreenBuffer grid(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            grid.At(x, y) = {static_cast<std::uint8_t>(y * width + x),
                             static_cast<std::uint8_t>(y)};
    return grid;
}

// Moves of every shape, one after another on the same grid (a text window's,
// whose rows move by their places, and narrower ones), against a cell by
// cell copy; writing afterwards lands where it is meant to.
TEST(ScreenBufferTest, MovesOfEveryShapeMatchACellByCellCopy) {
    const int w = 12, h = 9;
    ScreenBuffer grid = Numbered(w, h);
    ScreenBuffer want = grid;
    const struct {
        TRect area;
        int dy;
    } moves[] = {{TRect(1, 1, 11, 8), 1},  {TRect(1, 1, 11, 8), -2}, {TRect(0, 0, 12, 9), 3},
                 {TRect(2, 2, 10, 7), -1}, {TRect(0, 1, 10, 8), 2},  {TRect(4, 0, 9, 9), 1},
                 {TRect(3, 2, 12, 6), -3}, {TRect(1, 1, 11, 8), 1}};
    for (const auto& [area, dy] : moves) {
        const ScreenBuffer before = want;
        for (int y = area.a.y; y < area.b.y; ++y) {
            const int from = y + dy;
            if (from < area.a.y || from >= area.b.y) continue; // came in: keeps its cells
            for (int x = area.a.x; x < area.b.x; ++x)
                want.At(x, y) = before.At(x, from);
        }
        grid.MoveRows(area, dy);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(grid.At(x, y), want.At(x, y)) << x << "," << y << " after " << dy;
    }
    const Cell marks[3] = {{'x', 1}, {'y', 2}, {'z', 3}};
    grid.Write(9, 4, marks, 3);
    want.Write(9, 4, marks, 3);
    grid.Fill(0, 8, {'-', 4}, w);
    want.Fill(0, 8, {'-', 4}, w);
    for (int y = 0; y < h; ++y)
        EXPECT_EQ(Row(grid, y), Row(want, y)) << y;
}

TEST(ScreenBufferTest, AMoveOfTheWholeHeightOrNothingIsNoMove) {
    ScreenBuffer grid = Lettered(3, 4);
    grid.MoveRows(TRect(0, 0, 3, 4), 4);
    grid.MoveRows(TRect(0, 0, 3, 4), -4);
    grid.MoveRows(TRect(0, 0, 3, 4), 0);
    grid.MoveRows(TRect(5, 5, 8, 8), 1); // off the grid
    EXPECT_EQ(grid.MoveCount(), 0u);
    EXPECT_EQ(Row(grid, 0), "aaa");
}

TEST(ScreenBufferTest, KeepsOnlyTheLatestMoves) {
    ScreenBuffer grid = Lettered(3, 4);
    for (int i = 0; i < 6; ++i)
        grid.MoveRows(TRect(0, 0, 3, 4), 1);
    EXPECT_EQ(grid.MoveCount(), 6u);
    EXPECT_EQ(grid.Move(0), nullptr);
    EXPECT_EQ(grid.Move(1), nullptr);
    EXPECT_NE(grid.Move(2), nullptr);
    EXPECT_NE(grid.Move(5), nullptr);
    EXPECT_EQ(grid.Move(6), nullptr);
}

} // namespace
} // namespace ui
