// The grid the screen writer sends, in its packed form (packed_cells.h):
// the rows lie by places, as in the screen grid, so a move of rows moves
// numbers, not cells; each row's hash is worked out only when asked for.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/core/screen_buffer.h"
#include "ui/driver/packed_cells.h"

namespace ui {

class PackedGrid {
  public:
    int Width() const { return width_; }
    int Height() const { return height_; }
    std::size_t CellCount() const { return cells_.size(); }

    // A grid of the size; with `keepPlaces` the rows keep their places (the
    // size is the same), else each row lies in its own place again.
    void Resize(int width, int height, bool keepPlaces);
    // Room for a grid of the size, so that Resize to it needs no memory;
    // throws std::bad_alloc when that does not fit.
    void Reserve(int width, int height);

    PackedCell* Row(int y) {
        return cells_.data() + static_cast<std::size_t>(rowAt_[static_cast<std::size_t>(y)]) *
                                   static_cast<std::size_t>(width_);
    }
    const PackedCell* Row(int y) const {
        return cells_.data() + static_cast<std::size_t>(rowAt_[static_cast<std::size_t>(y)]) *
                                   static_cast<std::size_t>(width_);
    }
    PackedCell At(int x, int y) const { return Row(y)[x]; }

    // Row y is written anew from the screen grid's cells.
    void Take(int y, const Cell* cells) {
        packed::PackCells(cells, width_, Row(y));
        Changed(y);
    }
    // Row y's cells were changed: its hash is worked out again when needed.
    void Changed(int y) { hashStale_[static_cast<std::size_t>(y)] = 1; }

    // Rows top..bottom - 1 move up by dy rows (down when negative), by
    // their places; the rows that come in hold what went out.
    void MoveRows(int top, int bottom, int dy) {
        const auto first = rowAt_.begin() + top, end = rowAt_.begin() + bottom;
        std::rotate(first, dy > 0 ? first + dy : end + dy, end);
    }

    std::uint64_t Hash(int y) const {
        const auto yi = static_cast<std::size_t>(y);
        if (hashStale_[yi]) {
            hashes_[yi] = packed::HashRow(Row(y), width_);
            hashStale_[yi] = 0;
        }
        return hashes_[yi];
    }
    // The hash as far as it is known (StoredHash is right when HashKnown).
    bool HashKnown(int y) const { return hashStale_[static_cast<std::size_t>(y)] == 0; }
    std::uint64_t StoredHash(int y) const { return hashes_[static_cast<std::size_t>(y)]; }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<PackedCell> cells_;
    std::vector<int> rowAt_; // where each row lies in cells_, counted in rows
    mutable std::vector<std::uint64_t> hashes_;
    mutable std::vector<std::uint8_t> hashStale_;
};

} // namespace ui
