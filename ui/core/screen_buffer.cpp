#include "ui/core/screen_buffer.h"

#include <new>

namespace ui {

bool ScreenBuffer::MovePlaces(const TRect& area, int dy) {
    constexpr int kBeside = 2;
    constexpr std::size_t kSlot = std::size_t{2} * kBeside; // the cells kept of a row
    const int left = area.a.x, right = width_ - area.b.x;
    if (left > kBeside || right > kBeside) return false;
    const int n = dy > 0 ? dy : -dy;
    // A move of more than half the rows (a page) copies fewer rows than
    // it would keep of those that come in.
    if (2 * n > area.Height()) return false;
    const int inTop = dy > 0 ? area.b.y - n : area.a.y;
    const auto inner = static_cast<std::size_t>(area.Width());
    const auto rows = static_cast<std::size_t>(area.Height());
    try {
        kept_.resize(rows * kSlot + static_cast<std::size_t>(n) * inner);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Each row's cells beside the area, in a slot of the same size for
    // every row, then the area's cells of the rows that come in.
    Cell* kept = kept_.data();
    for (int y = area.a.y; y < area.b.y; ++y, kept += kSlot) {
        const Cell* row = &cells_[Index(0, y)];
        if (left > 0) kept[0] = row[0];
        if (left > 1) kept[1] = row[1];
        if (right > 0) kept[2] = row[area.b.x];
        if (right > 1) kept[3] = row[area.b.x + 1];
    }
    for (int y = inTop; y < inTop + n; ++y, kept += inner)
        std::copy_n(&cells_[Index(area.a.x, y)], inner, kept);

    const auto top = rowAt_.begin() + area.a.y, bottom = rowAt_.begin() + area.b.y;
    std::rotate(top, dy > 0 ? top + n : bottom - n, bottom);

    const Cell* back = kept_.data();
    for (int y = area.a.y; y < area.b.y; ++y, back += kSlot) {
        Cell* row = &cells_[Index(0, y)];
        if (left > 0) row[0] = back[0];
        if (left > 1) row[1] = back[1];
        if (right > 0) row[area.b.x] = back[2];
        if (right > 1) row[area.b.x + 1] = back[3];
    }
    for (int y = inTop; y < inTop + n; ++y, back += inner)
        std::copy_n(back, inner, &cells_[Index(area.a.x, y)]);
    return true;
}

} // namespace ui
