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

    // The cells come first: when there is no memory for them, the buffer
    // keeps its old size and cells.
    void Resize(int width, int height) {
        const int w = width < 0 ? 0 : width;
        const int h = height < 0 ? 0 : height;
        std::vector<Cell> cells(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        cells_.swap(cells);
        width_ = w;
        height_ = h;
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
