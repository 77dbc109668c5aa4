// The screen writer's scrolls: the one a move of the grid gives (or the
// scroll finder found), sending it, and which rows to draw after it.
#include "ui/driver/screen_writer.h"

#include <algorithm>

#include "ui/driver/packed_cells.h"

namespace ui {

using packed::AttrOf;
using packed::CharOf;
using packed::kSpace;

std::optional<Scroll> ScreenWriter::ScrollOf(const ScreenBuffer::RowMove& move) const {
    if (height_ < 2 || width_ == 0 || !Codes().setRegion || !Codes().resetRegion)
        return std::nullopt;
    Scroll scroll;
    scroll.up = move.dy > 0;
    scroll.n = scroll.up ? move.dy : -move.dy;
    scroll.top = move.area.a.y;
    scroll.bottom = move.area.b.y - 1;
    const auto& emit = scroll.up ? Codes().scrollUp : Codes().scrollDown;
    if (!emit || scroll.bottom - scroll.top + 1 <= scroll.n) return std::nullopt;
    return scroll;
}

bool ScreenWriter::ErasesAlike(int a, int b) const {
    const std::uint8_t look = Codes().eraseLook[static_cast<std::size_t>(a)];
    return a == b || (look != 0 && look == Codes().eraseLook[static_cast<std::size_t>(b)]);
}

int ScreenWriter::MostCommonBlank(int top, int bottom) const {
    if (!Codes().backColourErase) return -1;
    // Counted by runs of one cell: blanks come in long runs, and the glyphs
    // between them are passed over one by one.
    std::array<int, 256> spaces{};
    int most = -1;
    for (int y = top; y <= bottom; ++y) {
        const PackedCell* cell = next_.Row(y);
        const PackedCell* const end = cell + width_;
        while (cell != end) {
            if (CharOf(*cell) != kSpace) {
                ++cell;
                continue;
            }
            const PackedCell* run = cell + 1;
            const PackedCell blank = *cell;
            // Long runs go by eight cells at a time.
            while (end - run >= 8 &&
                   ((run[0] ^ blank) | (run[1] ^ blank) | (run[2] ^ blank) | (run[3] ^ blank) |
                    (run[4] ^ blank) | (run[5] ^ blank) | (run[6] ^ blank) | (run[7] ^ blank)) == 0)
                run += 8;
            while (run != end && *run == blank)
                ++run;
            const std::uint8_t attr = AttrOf(*cell);
            if (!Codes().notErasable[attr]) {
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

void ScreenWriter::EmitScroll(Shown& shown, const Scroll& scroll, std::string& out) {
    const int n = scroll.n, top = scroll.top, bottom = scroll.bottom;
    // The rows that come in are erased; in the colour most of their blanks
    // want, where erasing takes the current colour.
    const int inTop = scroll.up ? bottom - n + 1 : top;
    // The attributes in force do when their erase looks the same.
    const int eraseAttr = MostCommonBlank(inTop, inTop + n - 1);
    const bool erasesAlike = eraseAttr >= 0 && shown.attr >= 0 &&
                             !Codes().notErasable[static_cast<std::size_t>(shown.attr)] &&
                             ErasesAlike(shown.attr, eraseAttr);
    if (eraseAttr >= 0 && !erasesAlike)
        SetAttributes(shown, static_cast<std::uint8_t>(eraseAttr), out);
    const PackedCell erased =
        Codes().backColourErase && shown.attr >= 0 &&
                !Codes().notErasable[static_cast<std::size_t>(shown.attr)]
            ? static_cast<PackedCell>(kSpace | ((erasesAlike ? eraseAttr : shown.attr) << 8))
            : kUnknown;
    // The region stays set for the next scroll of the same rows: nothing
    // else the writer sends scrolls.
    if (shown.regionTop != top || shown.regionBottom != bottom) {
        out += codes_.SetRegion(top, bottom);
        shown.regionTop = top;
        shown.regionBottom = bottom;
    }
    out += scroll.up ? codes_.ScrollUp(n, top, bottom) : codes_.ScrollDown(n, top, bottom);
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
    // the bottom right cell may be left alone. Counted without a branch per
    // cell, in blocks, and stopped once past.
    constexpr int kBlock = 64;
    std::size_t glyphs = 0;
    auto moreThan = [&](int y) {
        const int end = (y == height_ - 1 && !Codes().lastCellSafe) ? width_ - 1 : width_;
        const PackedCell* had = before.RowAtBegin(shown_, y);
        const PackedCell* want = next_.Row(y);
        for (int x = 0; x < end; x += kBlock) {
            const int n = std::min(kBlock, end - x);
            const PackedCell* h = had + x;
            const PackedCell* w = want + x;
            std::uint32_t written = 0;
            for (int i = 0; i < n; ++i)
                written += static_cast<std::uint32_t>(h[i] != w[i]) &
                           static_cast<std::uint32_t>((w[i] & 0xFFu) != kSpace);
            glyphs += written;
            if (glyphs > count) return true;
        }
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
    besideOnly_.assign(static_cast<std::size_t>(height_), 0);
    auto c = changed_.begin();
    for (; c != changed_.end() && *c < scroll.top; ++c)
        drawn_.push_back(*c);
    // A row the grid moved and nothing wrote since shows right after the
    // terminal's scroll, but where the scroll did not move what it wants:
    // in the rows that came in, beside the move's columns, where a cell was
    // not known, and at the bottom right cell, which may never be written.
    // Where only the cells beside the columns differ, only they are drawn.
    const bool lastRow = scroll.bottom == height_ - 1;
    for (int y = scroll.top; y <= scroll.bottom; ++y) {
        const auto yi = static_cast<std::size_t>(y);
        const bool wasRight =
            move != nullptr && shown_.unknownRows[yi] == 0 &&
            !(lastRow && (y == scroll.bottom || (scroll.up && y == scroll.bottom - scroll.n)));
        if (wasRight && scrollMisses_[yi] == kNothing) continue;
        drawn_.push_back(y);
        besideOnly_[yi] = wasRight && scrollMisses_[yi] == kBeside ? 1 : 0;
    }
    for (; c != changed_.end(); ++c)
        if (*c > scroll.bottom) drawn_.push_back(*c);
}

} // namespace ui
