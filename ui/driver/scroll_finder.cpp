/*
 * Lets the changed rows vote on how far the text moved, then turns the winner into one scroll
 * region. Vote fills the tables by distance, and Find reads the first and last voter of the
 * winning distance from them, so it must run first. A distance is the old row minus the new one:
 * positive means the text moves up. Widen then stretches the span over neighbours that nearly
 * match.
 */
#include "ui/driver/scroll_finder.h"

#include <algorithm>

namespace ui {

std::optional<Scroll> ScrollFinder::Find(const ShownScreen& shown, const PackedGrid& next,
                                         const std::vector<int>& changed) {
    if (next.Height() < 2 || next.Width() == 0 || (!canScrollUp_ && !canScrollDown_) ||
        changed.empty())
        return std::nullopt;
    const int best = Vote(shown, next, changed);
    if (best == 0) return std::nullopt;
    const int bestIndex = best + next.Height();
    const auto bi = static_cast<std::size_t>(bestIndex);
    // Both are rows of the new grid; rows between them belong to the block even if they did not
    // vote.
    int lo = first_[bi], hi = last_[bi];
    Widen(shown, next, best, lo, hi);
    // The region: the rows that moved, where they were and where they go.
    Scroll scroll;
    scroll.up = best > 0;
    scroll.n = scroll.up ? best : -best;
    // The region also takes in the n rows the text leaves: rows 5..9 that came from 7..11 give
    // best 2 and region 5..11 up, rows 7..11 that came from 5..9 give -2 and the same region down.
    scroll.top = scroll.up ? lo : lo - scroll.n;
    scroll.bottom = scroll.up ? hi + scroll.n : hi;
    if (!(scroll.up ? canScrollUp_ : canScrollDown_) || scroll.bottom - scroll.top + 1 <= scroll.n)
        return std::nullopt;
    return scroll;
}

int ScrollFinder::Vote(const ShownScreen& shown, const PackedGrid& next,
                       const std::vector<int>& changed) {
    const int h = next.Height(), w = next.Width();
    const auto distances = 2 * static_cast<std::size_t>(h);
    votes_.assign(distances, 0);
    first_.assign(distances, h);
    last_.assign(distances, -1);
    // The rows the terminal shows, by hash: a changed row looks only at
    // those with its own hash.
    shownByHash_.clear();
    for (int from = 0; from < h; ++from)
        if (!shown.unknownRows[static_cast<std::size_t>(from)])
            shownByHash_.emplace_back(shown.Hash(from, w), from);
    std::sort(shownByHash_.begin(), shownByHash_.end());
    for (const int y : changed) {
        const std::uint64_t hash = next.Hash(y);
        // Row -1 sorts before every real row, so the search starts at the first entry with this
        // hash.
        for (auto it = std::lower_bound(shownByHash_.begin(), shownByHash_.end(),
                                        std::pair<std::uint64_t, int>(hash, -1));
             it != shownByHash_.end() && it->first == hash; ++it) {
            const int from = it->second;
            if (from == y || !shown.Shows(from, next, y)) continue;
            // Shifted by h to serve as an index: with 24 rows, -23..23 becomes 1..47.
            const int distance = from - y + h;
            const auto d = static_cast<std::size_t>(distance);
            ++votes_[d];
            first_[d] = std::min(first_[d], y);
            last_[d] = std::max(last_[d], y);
        }
    }
    // The most votes; of equal counts the shorter distance, up first.
    int best = 0;
    for (int d = 1; d < h; ++d)
        for (const int signedD : {d, -d}) {
            const int index = signedD + h, bestIndex = best + h;
            const auto i = static_cast<std::size_t>(index);
            if (votes_[i] > 0 &&
                (best == 0 || votes_[i] > votes_[static_cast<std::size_t>(bestIndex)]))
                best = signedD;
        }
    return best;
}

void ScrollFinder::Widen(const ShownScreen& shown, const PackedGrid& next, int best, int& lo,
                         int& hi) const {
    const int h = next.Height(), w = next.Width();
    auto nearlyMoved = [&](int y) {
        const int from = y + best;
        if (y < 0 || y >= h || from < 0 || from >= h) return false;
        const PackedCell* had = shown.Row(from, w);
        const PackedCell* want = next.Row(y);
        int differ = 0;
        for (int x = 0; x < w; ++x)
            if (had[x] != want[x]) ++differ;
        // Whole division: 80 columns allow 10 differing cells, fewer than 8 columns allow none.
        return differ <= w / 8;
    };
    while (nearlyMoved(lo - 1))
        --lo;
    while (nearlyMoved(hi + 1))
        ++hi;
}

} // namespace ui
