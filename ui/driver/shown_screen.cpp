#include "ui/driver/shown_screen.h"

#include <algorithm>

namespace ui {

bool ShownScreen::Shows(int from, const PackedGrid& grid, int row) const {
    const auto f = static_cast<std::size_t>(from);
    if (unknownRows[f]) return false;
    // Where both hashes are known they rule most rows out at once.
    if (!hashStale[f] && grid.HashKnown(row) && hashes[f] != grid.StoredHash(row)) return false;
    const PackedCell* before = Row(from, grid.Width());
    return std::equal(before, before + grid.Width(), grid.Row(row));
}

void ShownJournal::Begin(const ShownScreen& shown, int width) {
    width_ = width;
    tables_.rowAt = shown.rowAt;
    tables_.hashes = shown.hashes;
    tables_.hashStale = shown.hashStale;
    tables_.unknownRows = shown.unknownRows;
    tables_.attr = shown.attr;
    tables_.x = shown.x;
    tables_.y = shown.y;
    tables_.wrapPending = shown.wrapPending;
    tables_.regionTop = shown.regionTop;
    tables_.regionBottom = shown.regionBottom;
    keptAt_.assign(shown.rowAt.size(), -1);
    places_.clear();
    kept_.clear();
}

void ShownJournal::KeepNow(const ShownScreen& shown, int place) {
    keptAt_[static_cast<std::size_t>(place)] = static_cast<int>(places_.size());
    places_.push_back(place);
    const PackedCell* cells = shown.Place(place, width_);
    kept_.insert(kept_.end(), cells, cells + width_);
}

const PackedCell* ShownJournal::RowAtBegin(const ShownScreen& shown, int y) const {
    const int place = tables_.rowAt[static_cast<std::size_t>(y)];
    const int kept = keptAt_[static_cast<std::size_t>(place)];
    if (kept < 0) return shown.Place(place, width_);
    return kept_.data() + static_cast<std::size_t>(kept) * static_cast<std::size_t>(width_);
}

void ShownJournal::Restore(ShownScreen& shown, ShownJournal* redo) const {
    const auto w = static_cast<std::size_t>(width_);
    for (std::size_t i = 0; i < places_.size(); ++i) {
        if (redo != nullptr) redo->Keep(shown, places_[i]);
        const auto from = kept_.begin() + static_cast<std::ptrdiff_t>(i * w);
        std::copy(from, from + static_cast<std::ptrdiff_t>(w), shown.Place(places_[i], width_));
    }
    shown.rowAt = tables_.rowAt;
    shown.hashes = tables_.hashes;
    shown.hashStale = tables_.hashStale;
    shown.unknownRows = tables_.unknownRows;
    shown.attr = tables_.attr;
    shown.x = tables_.x;
    shown.y = tables_.y;
    shown.wrapPending = tables_.wrapPending;
    shown.regionTop = tables_.regionTop;
    shown.regionBottom = tables_.regionBottom;
}

} // namespace ui
