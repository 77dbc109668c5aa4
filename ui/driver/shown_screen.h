// What the terminal shows as far as the screen writer knows, and a journal
// that can put it back as it was: the writer weighs two ways of an update by
// trying both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/driver/packed_grid.h"

namespace ui {

struct ShownScreen {
    static constexpr PackedCell kUnknown = packed::kNoCell;

    std::vector<PackedCell> cells; // character | attribute << 8, or kUnknown
    // Where each row's cells lie in cells, counted in rows (a row's place):
    // a scroll moves the rows in this table instead of moving their cells.
    std::vector<int> rowAt;
    PackedCell* Place(int place, int width) {
        return cells.data() + static_cast<std::size_t>(place) * static_cast<std::size_t>(width);
    }
    const PackedCell* Place(int place, int width) const {
        return cells.data() + static_cast<std::size_t>(place) * static_cast<std::size_t>(width);
    }
    PackedCell* Row(int row, int width) {
        return Place(rowAt[static_cast<std::size_t>(row)], width);
    }
    const PackedCell* Row(int row, int width) const {
        return Place(rowAt[static_cast<std::size_t>(row)], width);
    }
    // Each row's hash, worked out when needed where it is stale.
    mutable std::vector<std::uint64_t> hashes;
    mutable std::vector<std::uint8_t> hashStale;
    std::vector<std::uint8_t> unknownRows; // the row may hold a kUnknown cell
    std::uint64_t Hash(int row, int width) const {
        const auto r = static_cast<std::size_t>(row);
        if (hashStale[r]) {
            hashes[r] = packed::HashRow(Row(row, width), width);
            hashStale[r] = 0;
        }
        return hashes[r];
    }
    // Whether row `from` shows what `row` of the grid holds.
    bool Shows(int from, const PackedGrid& grid, int row) const;
    int attr = -1; // the attributes in force, -1 not known
    int x = -1;    // the cursor; -1 not known
    int y = -1;
    bool wrapPending = false; // the cursor waits in the last column
    int regionTop = -1;       // the scroll region; -1 not known
    int regionBottom = -1;
};

// A ShownScreen as it was when the journal began: its tables of rows whole
// (a few numbers a row), and the cells of a place only once something is
// about to change them. So an update that tries a way and takes it back
// costs what it changed, not the screen's size.
class ShownJournal {
  public:
    void Begin(const ShownScreen& shown, int width);
    // Keeps the cells at the place as they are now; the first call for a
    // place only.
    void Keep(const ShownScreen& shown, int place) {
        const auto p = static_cast<std::size_t>(place);
        if (keptAt_[p] < 0) KeepNow(shown, place);
    }
    // Row y's cells as they were when the journal began.
    const PackedCell* RowAtBegin(const ShownScreen& shown, int y) const;
    // Puts the screen back as it was when the journal began. `redo`, begun
    // on the screen as it is now, keeps every place this overwrites.
    void Restore(ShownScreen& shown, ShownJournal* redo) const;

  private:
    void KeepNow(const ShownScreen& shown, int place);

    int width_ = 0;
    ShownScreen tables_;           // everything but the cells
    std::vector<int> keptAt_;      // each place's index in places_, -1 none
    std::vector<int> places_;      // the places kept, in order
    std::vector<PackedCell> kept_; // their cells, a row each
};

} // namespace ui
