// The PC text screen: a grid of cells, each a code page 437 character and an
// attribute (bits 0-3 foreground, 4-6 background, 7 blink).
#pragma once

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

class ScreenBuffer {
  public:
    ScreenBuffer() = default;
    ScreenBuffer(int width, int height) { Resize(width, height); }

    void Resize(int width, int height) {
        width_ = width < 0 ? 0 : width;
        height_ = height < 0 ? 0 : height;
        cells_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Cell{});
    }
    int Width() const { return width_; }
    int Height() const { return height_; }
    TPoint Size() const { return {width_, height_}; }

    bool InRange(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    Cell& At(int x, int y) { return cells_[Index(x, y)]; }
    const Cell& At(int x, int y) const { return cells_[Index(x, y)]; }

    // Where the terminal's cursor stands, and whether it shows.
    TPoint cursor;
    bool cursorVisible = false;
    bool cursorInsert = false; // block cursor (overwrite) when false

  private:
    std::size_t Index(int x, int y) const {
        // Whoever writes checks InRange first: nothing lands outside the grid.
        assert(InRange(x, y));
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }
    int width_ = 0;
    int height_ = 0;
    std::vector<Cell> cells_;
};

} // namespace ui
