// The screen writer's form of a cell, character | attribute << 8 in 16 bits,
// and what it does with rows of them. The value 0 (character 0 in black on
// black) stands for no cell: a grid's such cell is taken as the blank it
// shows, character 0 showing as a blank.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ui/core/screen_buffer.h"

namespace ui {

using PackedCell = std::uint16_t;

namespace packed {

inline constexpr PackedCell kSpace = ' ';
inline constexpr PackedCell kNoCell = 0;

inline PackedCell Pack(Cell cell) {
    const auto both = static_cast<PackedCell>(cell.ch | (cell.attr << 8));
    return both == kNoCell ? kSpace : both;
}

// Cells as the writer keeps them: character | attribute << 8, which is a
// cell's two bytes read as a little-endian number; read that way the
// compiler packs a row in blocks.
inline void PackCells(const Cell* from, int n, PackedCell* to) {
    static_assert(sizeof(Cell) == 2 && offsetof(Cell, ch) == 0 && offsetof(Cell, attr) == 1);
    for (int i = 0; i < n; ++i) {
        PackedCell both = 0;
        if constexpr (std::endian::native == std::endian::little)
            std::memcpy(&both, from + i, sizeof both);
        else
            both = static_cast<PackedCell>(from[i].ch | (from[i].attr << 8));
        to[i] = both == kNoCell ? kSpace : both;
    }
}
inline std::uint8_t AttrOf(PackedCell cell) {
    return static_cast<std::uint8_t>(cell >> 8);
}
inline std::uint8_t CharOf(PackedCell cell) {
    return static_cast<std::uint8_t>(cell);
}

// FNV-1a over a row's cells, four at a time.
inline std::uint64_t HashRow(const PackedCell* cells, int width) {
    constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t hash = 1469598103934665603ull;
    int x = 0;
    for (; x + 3 < width; x += 4) {
        std::uint64_t four = 0;
        std::memcpy(&four, cells + x, sizeof four);
        hash ^= four;
        hash *= kPrime;
    }
    for (; x < width; ++x) {
        hash ^= cells[x];
        hash *= kPrime;
    }
    return hash;
}

// FirstDifference's search beyond the first few cells.
inline int FarDifference(const PackedCell* a, const PackedCell* b, int from, int end) {
    constexpr int kBlock = 32;
    while (end - from >= kBlock &&
           std::memcmp(a + from, b + from, kBlock * sizeof(PackedCell)) == 0)
        from += kBlock;
    while (from < end && a[from] == b[from])
        ++from;
    return from;
}

// The first column from `from` on, before end, where the rows differ; end
// when none. A difference near by is found cell by cell, and equal
// stretches go by in blocks, as a text row's long run of unchanged blanks
// does.
inline int FirstDifference(const PackedCell* a, const PackedCell* b, int from, int end) {
    constexpr int kNear = 4;
    for (const int near = std::min(end, from + kNear); from < near; ++from)
        if (a[from] != b[from]) return from;
    return from < end ? FarDifference(a, b, from, end) : end;
}

} // namespace packed
} // namespace ui
