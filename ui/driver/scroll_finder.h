// Finds the block of rows that moved on the way from what the terminal
// shows to the grid to send, where the grid did not say: every changed row
// votes for the distance at which it stood before, the distance with the
// most votes wins, and rows beside the block that moved with it but for a
// few cells (a scroll bar's arrows beside a text) join it.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "ui/driver/packed_grid.h"
#include "ui/driver/shown_screen.h"

namespace ui {

// A block of rows that moved: rows top..bottom scroll by n, up or down.
struct Scroll {
    int n = 0;
    bool up = true;
    int top = 0;
    int bottom = 0;
};

class ScrollFinder {
  public:
    // Which ways the terminal can scroll a part of the screen.
    ScrollFinder(bool canScrollUp, bool canScrollDown)
        : canScrollUp_(canScrollUp), canScrollDown_(canScrollDown) {}

    // The scroll that brings the most of the changed rows (in order) from
    // where `shown` has them to where `next` wants them; none when no row
    // stands elsewhere, or the terminal cannot scroll that way.
    std::optional<Scroll> Find(const ShownScreen& shown, const PackedGrid& next,
                               const std::vector<int>& changed);

  private:
    // The signed distance with the most votes, 0 when none.
    int Vote(const ShownScreen& shown, const PackedGrid& next, const std::vector<int>& changed);
    void Widen(const ShownScreen& shown, const PackedGrid& next, int best, int& lo, int& hi) const;

    bool canScrollUp_;
    bool canScrollDown_;
    // Per distance from -height to height: its votes and the first and last
    // row that voted for it. Kept to spare allocations.
    std::vector<int> votes_, first_, last_;
    std::vector<std::pair<std::uint64_t, int>> shownByHash_;
};

} // namespace ui
