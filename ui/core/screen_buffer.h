// The PC text screen: a grid of cells, each a code page 437 character and an
// attribute (bits 0-3 foreground, 4-6 background, 7 blink).
#pragma once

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
          height_(other.height_), cells_(other.cells_), stamps_(other.stamps_.size(), 0) {}
    ScreenBuffer& operator=(const ScreenBuffer& other) {
        if (this != &other) {
            cursor = other.cursor;
            cursorVisible = other.cursorVisible;
            cursorInsert = other.cursorInsert;
            id_ = NewId();
            width_ = other.width_;
            height_ = other.height_;
            cells_ = other.cells_;
            stamps_.assign(other.stamps_.size(), 0);
            stamp_ = 0;
        }
        return *this;
    }

    void Resize(int width, int height) {
        width_ = width < 0 ? 0 : width;
        height_ = height < 0 ? 0 : height;
        cells_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Cell{});
        id_ = NewId();
        stamps_.assign(static_cast<std::size_t>(height_), 0);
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

    // Which grid this is, and when row y was last written in it.
    std::uint64_t Id() const { return id_; }
    std::uint64_t RowStamp(int y) const { return stamps_[static_cast<std::size_t>(y)]; }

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
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }
    std::uint64_t id_;
    int width_ = 0;
    int height_ = 0;
    std::vector<Cell> cells_;
    std::vector<std::uint64_t> stamps_;
    std::uint64_t stamp_ = 0;
};

} // namespace ui
