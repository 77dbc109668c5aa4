#include "ui/driver/packed_grid.h"

namespace ui {

void PackedGrid::Resize(int width, int height, bool keepPlaces) {
    const auto h = static_cast<std::size_t>(height);
    cells_.resize(static_cast<std::size_t>(width) * h);
    hashes_.resize(h);
    hashStale_.resize(h);
    width_ = width;
    height_ = height;
    if (keepPlaces && rowAt_.size() == h) return;
    rowAt_.resize(h);
    for (std::size_t y = 0; y < h; ++y)
        rowAt_[y] = static_cast<int>(y);
}

void PackedGrid::Reserve(int width, int height) {
    const auto h = static_cast<std::size_t>(std::max(0, height));
    cells_.reserve(static_cast<std::size_t>(std::max(0, width)) * h);
    rowAt_.reserve(h);
    hashes_.reserve(h);
    hashStale_.reserve(h);
}

} // namespace ui
