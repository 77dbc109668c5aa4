// The PC text screen: a grid of cells, each a code page 437 character and an
// attribute (bits 0-3 foreground, 4-6 background, 7 blink).
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <cstdint>
#include <vector>

#include "ui/core/geometry.h"

namespace ui {

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    friend bool operator==(Cell, Cell) = default;
};

// Every row carries a stamp that changes whenever the row may have been
// written, so that whoever sends the grid on looks only at the rows written
// since it last looked. The stamps of one grid count up; a copy is another
// grid (its own Id) whose rows all count as written.
class ScreenBuffer {
  public:
    ScreenBuffer() : id_(NewId()) {}
    ScreenBuffer(int width, int height) : id_(NewId()) { Resize(width, height); }
    ScreenBuffer(const ScreenBuffer& other)
        : cursor(other.cursor), cursorVisible(other.cursorVisible),
          cursorInsert(other.cursorInsert), id_(NewId()), width_(other.width_),
          height_(other.height_), cells_(other.cells_), rowAt_(other.rowAt_),
          stamps_(other.stamps_.size(), 0), stampsBeforeMove_(other.stamps_.size(), 0) {}
    ScreenBuffer& operator=(const ScreenBuffer& other) {
        if (this != &other) {
            // What may run out of memory first.
            std::vector<Cell> cells = other.cells_;
            std::vector<int> rowAt = other.rowAt_;
            std::vector<std::uint64_t> stamps(other.stamps_.size(), 0);
            std::vector<std::uint64_t> stampsBeforeMove(other.stamps_.size(), 0);
            cursor = other.cursor;
            cursorVisible = other.cursorVisible;
            cursorInsert = other.cursorInsert;
            id_ = NewId();
            width_ = other.width_;
            height_ = other.height_;
            cells_.swap(cells);
            rowAt_.swap(rowAt);
            stamps_.swap(stamps);
            stampsBeforeMove_.swap(stampsBeforeMove);
            stamp_ = 0;
        }
        return *this;
    }

    // The cells come first: when there is no memory for them, the buffer
    // keeps its old size and cells.
    void Resize(int width, int height) {
        const int w = width < 0 ? 0 : width;
        const int h = height < 0 ? 0 : height;
        std::vector<Cell> cells(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        std::vector<int> rowAt(static_cast<std::size_t>(h));
        std::vector<std::uint64_t> stamps(static_cast<std::size_t>(h), 0);
        std::vector<std::uint64_t> stampsBeforeMove(static_cast<std::size_t>(h), 0);
        for (int y = 0; y < h; ++y)
            rowAt[static_cast<std::size_t>(y)] = y;
        cells_.swap(cells);
        rowAt_.swap(rowAt);
        stamps_.swap(stamps);
        stampsBeforeMove_.swap(stampsBeforeMove);
        width_ = w;
        height_ = h;
        id_ = NewId();
        stamp_ = 0;
    }
    int Width() const { return width_; }
    int Height() const { return height_; }
    TPoint Size() const { return {width_, height_}; }

    bool InRange(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Writable access stamps the row.
    Cell& At(int x, int y) {
        Touch(y);
        return cells_[Index(x, y)];
    }
    const Cell& At(int x, int y) const { return cells_[Index(x, y)]; }

    // Copies n cells into row y from column x on, or fills them with one
    // cell; a row whose cells stay as they were keeps its stamp. The cells
    // must lie in the grid.
    void Write(int x, int y, const Cell* cells, int n) {
        if (n <= 0) return;
        Cell* to = &cells_[Index(x, y)];
        if (std::equal(cells, cells + n, to)) return;
        std::copy(cells, cells + n, to);
        Touch(y);
    }
    // Cells top to bottom into column x from row y on, one a row, with the
    // same rule; the cells must lie in the grid.
    void WriteColumn(int x, int y, const Cell* cells, int n) {
        for (int i = 0; i < n; ++i) {
            Cell& to = cells_[Index(x, y + i)];
            if (to == cells[i]) continue;
            to = cells[i];
            Touch(y + i);
        }
    }
    void Fill(int x, int y, Cell cell, int n) {
        if (n <= 0) return;
        Cell* to = &cells_[Index(x, y)];
        if (std::all_of(to, to + n, [cell](Cell c) { return c == cell; })) return;
        std::fill(to, to + n, cell);
        Touch(y);
    }

    // Which grid this is, and when row y was last written in it; the
    // latest stamp given.
    std::uint64_t Id() const { return id_; }
    std::uint64_t RowStamp(int y) const { return stamps_[static_cast<std::size_t>(y)]; }
    std::uint64_t Stamp() const { return stamp_; }

    // The cells of the rectangle move up by dy rows (down when dy is
    // negative), within the rectangle; the rows that come in keep what
    // they held until they are written. The grid keeps the latest moves, so
    // that whoever sends it on can move what it already sent the same way.
    struct RowMove {
        TRect area;
        int dy = 0;
        std::uint64_t before = 0; // the latest stamp of the area's rows before
        std::uint64_t first = 0;  // the stamps the move gave the rows
        std::uint64_t last = 0;
    };
    void MoveRows(TRect area, int dy) {
        area.Intersect(TRect(0, 0, width_, height_));
        if (area.Empty() || dy == 0 || dy >= area.Height() || -dy >= area.Height()) return;
        RowMove move{area, dy, 0, stamp_ + 1, 0};
        for (int y = area.a.y; y < area.b.y; ++y) {
            const auto yi = static_cast<std::size_t>(y);
            stampsBeforeMove_[yi] = stamps_[yi];
            move.before = std::max(move.before, stamps_[yi]);
        }
        if (!MovePlaces(area, dy)) {
            const int w = area.Width();
            auto copyRow = [&](int to, int from) {
                std::copy_n(&cells_[Index(area.a.x, from)], w, &cells_[Index(area.a.x, to)]);
            };
            if (dy > 0)
                for (int y = area.a.y; y + dy < area.b.y; ++y)
                    copyRow(y, y + dy);
            else
                for (int y = area.b.y - 1; y + dy >= area.a.y; --y)
                    copyRow(y, y + dy);
        }
        for (int y = area.a.y; y < area.b.y; ++y)
            Touch(y);
        move.last = stamp_;
        moves_[moveCount_ % moves_.size()] = move;
        ++moveCount_;
    }
    // How many moves there have been, and one of the latest (count - 1 the
    // newest); null when it is no longer kept.
    std::uint64_t MoveCount() const { return moveCount_; }
    const RowMove* Move(std::uint64_t number) const {
        if (number >= moveCount_ || moveCount_ - number > moves_.size()) return nullptr;
        return &moves_[number % moves_.size()];
    }

    // The stamp row y of the newest move's area had just before that move:
    // whoever sends the grid on can tell which rows were written before it.
    std::uint64_t StampBeforeNewestMove(int y) const {
        return stampsBeforeMove_[static_cast<std::size_t>(y)];
    }

    // Where the terminal's cursor stands, and whether it shows.
    TPoint cursor;
    bool cursorVisible = false;
    bool cursorInsert = false; // block cursor (overwrite) when false

  private:
    static std::uint64_t NewId() {
        static std::atomic<std::uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }
    void Touch(int y) {
        assert(y >= 0 && y < height_);
        stamps_[static_cast<std::size_t>(y)] = ++stamp_;
    }
    std::size_t Index(int x, int y) const {
        // Whoever writes checks InRange first: nothing lands outside the grid.
        assert(InRange(x, y));
        return static_cast<std::size_t>(rowAt_[static_cast<std::size_t>(y)]) *
                   static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }
    // A text window's move by up to half its rows: the area is all of each
    // row but a column or two on either side (its frame and scroll bar).
    // Its rows move by their places, and the few cells beside it and the
    // area's cells of the rows that come in are put back. False, and
    // nothing moved, for another shape or distance or without the memory
    // to keep those cells.
    bool MovePlaces(const TRect& area, int dy);
    std::uint64_t id_;
    int width_ = 0;
    int height_ = 0;
    std::vector<Cell> cells_;
    // Where each row's cells lie in cells_, counted in rows.
    std::vector<int> rowAt_;
    std::vector<Cell> kept_; // what a move of places puts back
    std::vector<std::uint64_t> stamps_;
    std::vector<std::uint64_t> stampsBeforeMove_;
    std::uint64_t stamp_ = 0;
    std::array<RowMove, 4> moves_{};
    std::uint64_t moveCount_ = 0;
};

} // namespace ui
