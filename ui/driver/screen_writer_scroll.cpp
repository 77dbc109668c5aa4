// The screen writer's scrolls: the one a move of the grid gives or a
// search finds, sending it, and which rows to draw after it.
#include "ui/driver/screen_writer.h"

#include <algorithm>

#include "ui/driver/packed_cells.h"

namespace ui {

using packed::AttrOf;
using packed::CharOf;
using packed::FirstDifference;
using packed::kSpace;

std::optional<ScreenWriter::Scroll>
ScreenWriter::ScrollOf(const ScreenBuffer::RowMove& move) const {
    if (height_ < 2 || width_ == 0 || !codes_.setRegion || !codes_.resetRegion) return std::nullopt;
    Scroll scroll;
    scroll.up = move.dy > 0;
    scroll.n = scroll.up ? move.dy : -move.dy;
    scroll.top = move.area.a.y;
    scroll.bottom = move.area.b.y - 1;
    const auto& emit = scroll.up ? codes_.scrollUp : codes_.scrollDown;
    if (!emit || scroll.bottom - scroll.top + 1 <= scroll.n) return std::nullopt;
    return scroll;
}

bool ScreenWriter::ErasesAlike(int a, int b) const {
    const std::uint8_t look = codes_.eraseLook[static_cast<std::size_t>(a)];
    return a == b || (look != 0 && look == codes_.eraseLook[static_cast<std::size_t>(b)]);
}

int ScreenWriter::MostCommonBlank(int top, int bottom) const {
    if (!codes_.backColourErase) return -1;
    // Counted by runs of one cell: blanks come in long runs.
    std::array<int, 256> spaces{};
    int most = -1;
    for (int y = top; y <= bottom; ++y) {
        const std::uint32_t* cell = NextRow(y);
        const std::uint32_t* const end = cell + width_;
        while (cell != end) {
            const std::uint32_t* run = cell + 1;
            while (run != end && *run == *cell)
                ++run;
            const std::uint8_t attr = AttrOf(*cell);
            if (CharOf(*cell) == kSpace && !codes_.notErasable[attr]) {
                int& count = spaces[attr];
                count += static_cast<int>(run - cell);
                if (most < 0 || count > spaces[static_cast<std::size_t>(most)] ||
                    (count == spaces[static_cast<std::size_t>(most)] && attr < most))
                    most = attr;
            }
            cell = run;
        }
    }
    return most;
}

std::optional<ScreenWriter::Scroll> ScreenWriter::FindScroll(const Shown& shown) const {
    if (height_ < 2 || width_ == 0 || !codes_.setRegion || !codes_.resetRegion || changed_.empty())
        return std::nullopt;
    return Vote(shown);
}

std::optional<ScreenWriter::Scroll> ScreenWriter::Vote(const Shown& shown) const {
    const int h = height_;
    // Every row that changed votes for each distance at which it stood
    // before; the distance with the most votes is the scroll.
    const auto distances = 2 * static_cast<std::size_t>(h);
    votes_.assign(distances, 0);
    first_.assign(distances, h);
    last_.assign(distances, -1);
    // The rows the terminal shows, by hash: a changed row looks only at
    // those with its own hash.
    shownByHash_.clear();
    for (int from = 0; from < h; ++from)
        if (!shown.unknownRows[static_cast<std::size_t>(from)])
            shownByHash_.emplace_back(ShownHash(shown, from), from);
    std::sort(shownByHash_.begin(), shownByHash_.end());
    for (const int y : changed_) {
        const std::uint64_t hash = NextHash(y);
        for (auto it = std::lower_bound(shownByHash_.begin(), shownByHash_.end(),
                                        std::pair<std::uint64_t, int>(hash, -1));
             it != shownByHash_.end() && it->first == hash; ++it) {
            const int from = it->second;
            if (from == y || !RowShown(shown, from, y)) continue;
            const int distance = from - y + h;
            const auto d = static_cast<std::size_t>(distance);
            ++votes_[d];
            first_[d] = std::min(first_[d], y);
            last_[d] = std::max(last_[d], y);
        }
    }
    int best = 0;
    for (int d = 1; d < h; ++d)
        for (const int signedD : {d, -d}) {
            const int index = signedD + h;
            const auto i = static_cast<std::size_t>(index);
            if (votes_[i] > 0 &&
                (best == 0 ||
                 votes_[i] > votes_[static_cast<std::size_t>(best) + static_cast<std::size_t>(h)]))
                best = signedD;
        }
    if (best == 0) return std::nullopt;
    const int bestIndex = best + h;
    const auto bi = static_cast<std::size_t>(bestIndex);
    int lo = first_[bi], hi = last_[bi];
    Widen(shown, best, lo, hi);
    // The region: the rows that moved, where they were and where they go.
    Scroll scroll;
    scroll.up = best > 0;
    scroll.n = scroll.up ? best : -best;
    scroll.top = scroll.up ? lo : lo - scroll.n;
    scroll.bottom = scroll.up ? hi + scroll.n : hi;
    const auto& emit = scroll.up ? codes_.scrollUp : codes_.scrollDown;
    if (!emit || scroll.bottom - scroll.top + 1 <= scroll.n) return std::nullopt;
    return scroll;
}

void ScreenWriter::Widen(const Shown& shown, int best, int& lo, int& hi) const {
    // Rows next to the block that moved with it but for a few cells (the
    // arrows of a scroll bar beside a text) move with it too.
    auto nearlyMoved = [&](int y) {
        const int from = y + best;
        if (y < 0 || y >= height_ || from < 0 || from >= height_) return false;
        int differ = 0;
        for (int x = 0; x < width_; ++x)
            if (shown.Row(from, width_)[x] != Next(x, y)) ++differ;
        return differ <= width_ / 8;
    };
    while (nearlyMoved(lo - 1))
        --lo;
    while (nearlyMoved(hi + 1))
        ++hi;
}

void ScreenWriter::EmitScroll(Shown& shown, const Scroll& scroll, std::string& out) {
    const int n = scroll.n, top = scroll.top, bottom = scroll.bottom;
    // The rows that come in are erased; in the colour most of their blanks
    // want, where erasing takes the current colour.
    const int inTop = scroll.up ? bottom - n + 1 : top;
    // The attributes in force do when their erase looks the same.
    const int eraseAttr = MostCommonBlank(inTop, inTop + n - 1);
    const bool erasesAlike = eraseAttr >= 0 && shown.attr >= 0 &&
                             !codes_.notErasable[static_cast<std::size_t>(shown.attr)] &&
                             ErasesAlike(shown.attr, eraseAttr);
    if (eraseAttr >= 0 && !erasesAlike)
        SetAttributes(shown, static_cast<std::uint8_t>(eraseAttr), out);
    const std::uint32_t erased =
        codes_.backColourErase && shown.attr >= 0 &&
                !codes_.notErasable[static_cast<std::size_t>(shown.attr)]
            ? kSpace | (static_cast<std::uint32_t>(erasesAlike ? eraseAttr : shown.attr) << 8)
            : kUnknown;
    // The region stays set for the next scroll of the same rows: nothing
    // else the writer sends scrolls.
    if (shown.regionTop != top || shown.regionBottom != bottom) {
        out += codes_.setRegion(top, bottom);
        shown.regionTop = top;
        shown.regionBottom = bottom;
    }
    out += (scroll.up ? codes_.scrollUp : codes_.scrollDown)(n, top, bottom);
    shown.x = shown.y = -1;
    shown.wrapPending = false;

    // The rows move by their places in the table, not by their cells.
    const auto rowAt = shown.rowAt.begin();
    const auto hashes = shown.hashes.begin();
    const auto stale = shown.hashStale.begin();
    const auto unknown = shown.unknownRows.begin();
    if (scroll.up) {
        std::rotate(rowAt + top, rowAt + top + n, rowAt + bottom + 1);
        std::copy(hashes + top + n, hashes + bottom + 1, hashes + top);
        std::copy(stale + top + n, stale + bottom + 1, stale + top);
        std::copy(unknown + top + n, unknown + bottom + 1, unknown + top);
    } else {
        std::rotate(rowAt + top, rowAt + bottom + 1 - n, rowAt + bottom + 1);
        std::copy_backward(hashes + top, hashes + bottom + 1 - n, hashes + bottom + 1);
        std::copy_backward(stale + top, stale + bottom + 1 - n, stale + bottom + 1);
        std::copy_backward(unknown + top, unknown + bottom + 1 - n, unknown + bottom + 1);
    }
    for (int y = inTop; y < inTop + n; ++y) {
        if (journal_ != nullptr) journal_->Keep(shown, shown.rowAt[static_cast<std::size_t>(y)]);
        std::fill_n(shown.Row(y, width_), width_, erased);
    }
    // Their hashes are worked out when needed: mostly they are drawn at once.
    std::fill(stale + inTop, stale + inTop + n, 1);
    std::fill(unknown + inTop, unknown + inTop + n, erased == kUnknown);
}

bool ScreenWriter::GlyphsMoreThan(const ShownJournal& before, const std::vector<int>& rows,
                                  const Scroll* block, std::size_t count) const {
    // Every changed cell but a blank is written, in a byte at least; only
    // the bottom right cell may be left alone. Counting stops once past.
    std::size_t glyphs = 0;
    const auto w = static_cast<std::size_t>(width_);
    auto moreThan = [&](int y) {
        const std::size_t end = (y == height_ - 1 && !codes_.lastCellSafe) ? w - 1 : w;
        const std::uint32_t* had = before.RowAtBegin(shown_, y);
        const std::uint32_t* want = NextRow(y);
        const int last = static_cast<int>(end);
        for (int x = FirstDifference(had, want, 0, last); x < last;
             x = FirstDifference(had, want, x + 1, last))
            if (CharOf(want[x]) != kSpace && ++glyphs > count) return true;
        return false;
    };
    for (const int y : rows)
        if (moreThan(y)) return true;
    if (block != nullptr)
        for (int y = block->top; y <= block->bottom; ++y)
            if (moreThan(y)) return true;
    return false;
}

const std::vector<int>& ScreenWriter::WithRows(const Scroll& scroll) {
    standing_.clear();
    auto c = changed_.begin();
    for (; c != changed_.end() && *c < scroll.top; ++c)
        standing_.push_back(*c);
    for (int y = scroll.top; y <= scroll.bottom; ++y)
        standing_.push_back(y);
    for (; c != changed_.end(); ++c)
        if (*c > scroll.bottom) standing_.push_back(*c);
    return standing_;
}

void ScreenWriter::RowsAfterScroll(const Scroll& scroll, const ScreenBuffer::RowMove* move) {
    // The changed rows and the scrolled ones, in order (changed_ is).
    drawn_.clear();
    auto c = changed_.begin();
    for (; c != changed_.end() && *c < scroll.top; ++c)
        drawn_.push_back(*c);
    // A row the grid moved and nothing wrote since shows right after the
    // terminal's scroll, but where the scroll did not move what it wants:
    // in the rows that came in, beside the move's columns, where a cell was
    // not known, and at the bottom right cell, which may never be written.
    const bool lastRow = scroll.bottom == height_ - 1;
    for (int y = scroll.top; y <= scroll.bottom; ++y) {
        const auto yi = static_cast<std::size_t>(y);
        const bool mayBeRight =
            move != nullptr && scrollMisses_[yi] == 0 && shown_.unknownRows[yi] == 0 &&
            !(lastRow && (y == scroll.bottom || (scroll.up && y == scroll.bottom - scroll.n)));
        if (!mayBeRight) drawn_.push_back(y);
    }
    for (; c != changed_.end(); ++c)
        if (*c > scroll.bottom) drawn_.push_back(*c);
}

} // namespace ui
