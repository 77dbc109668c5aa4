// The screen writer's form of a cell, character | attribute << 8 in 32 bits
// (kUnknown, all ones, is no cell), and what it does with rows of them.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ui/core/screen_buffer.h"

namespace ui::packed {

inline constexpr std::uint32_t kSpace = ' ';

inline std::uint32_t Pack(Cell cell) {
    return std::uint32_t{cell.ch} | (std::uint32_t{cell.attr} << 8);
}

// Cells as the writer keeps them: character | attribute << 8, which is a
// cell's two bytes read as a little-endian number, widened; read that way
// the compiler packs a row in blocks.
inline void PackCells(const Cell* from, int n, std::uint32_t* to) {
    static_assert(sizeof(Cell) == 2 && offsetof(Cell, ch) == 0 && offsetof(Cell, attr) == 1);
    for (int i = 0; i < n; ++i) {
        std::uint16_t both = 0;
        std::memcpy(&both, from + i, sizeof both);
        if constexpr (std::endian::native == std::endian::little)
            to[i] = both;
        else
            to[i] = std::uint32_t{from[i].ch} | (std::uint32_t{from[i].attr} << 8);
    }
}
inline std::uint8_t AttrOf(std::uint32_t cell) {
    return static_cast<std::uint8_t>(cell >> 8);
}
inline std::uint8_t CharOf(std::uint32_t cell) {
    return static_cast<std::uint8_t>(cell);
}

// FNV-1a over a row's cells, two at a time.
inline std::uint64_t HashRow(const std::uint32_t* cells, int width) {
    constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t hash = 1469598103934665603ull;
    int x = 0;
    for (; x + 1 < width; x += 2) {
        hash ^= std::uint64_t{cells[x]} | std::uint64_t{cells[x + 1]} << 32;
        hash *= kPrime;
    }
    if (x < width) {
        hash ^= cells[x];
        hash *= kPrime;
    }
    return hash;
}

// FirstDifference's search beyond the first few cells.
inline int FarDifference(const std::uint32_t* a, const std::uint32_t* b, int from, int end) {
    constexpr int kBlock = 16;
    while (end - from >= kBlock &&
           std::memcmp(a + from, b + from, kBlock * sizeof(std::uint32_t)) == 0)
        from += kBlock;
    while (from < end && a[from] == b[from])
        ++from;
    return from;
}

// The first column from `from` on, before end, where the rows differ; end
// when none. A difference near by is found cell by cell, and equal
// stretches go by in blocks, as a text row's long run of unchanged blanks
// does.
inline int FirstDifference(const std::uint32_t* a, const std::uint32_t* b, int from, int end) {
    constexpr int kNear = 4;
    for (const int near = std::min(end, from + kNear); from < near; ++from)
        if (a[from] != b[from]) return from;
    return from < end ? FarDifference(a, b, from, end) : end;
}

} // namespace ui::packed
