// The screen writer's course of an update: taking the grid, then drawing
// its changed rows, or scrolling what moved and drawing what the scroll
// did not put right, whichever is shorter; and a repaint of everything.
#include "ui/driver/screen_writer.h"

#include <algorithm>
#include <new>
#include <utility>

#include "base/cp437.h"
#include "ui/driver/packed_cells.h"

namespace ui {
namespace {
// What a repaint sends at a time, at least.
constexpr std::size_t kPieceBytes = std::size_t{32} << 10;
// The most an update's buffers keep for the next one.
constexpr std::size_t kKeptBufferBytes = std::size_t{16} << 10;
} // namespace

using packed::kSpace;

ScreenWriter::ScreenWriter(TerminalCodes codes)
    : codes_(std::move(codes)),
      finder_(Codes().setRegion && Codes().resetRegion && Codes().scrollUp,
              Codes().setRegion && Codes().resetRegion && Codes().scrollDown) {
    for (int b = 0; b < 256; ++b)
        base::cp437::AppendUtf8(glyphs_[static_cast<std::size_t>(b)],
                                base::cp437::ToUnicode(static_cast<std::uint8_t>(b)));
    // Byte 0 shows as a blank.
    glyphs_[0].assign(1, ' ');
}

void ScreenWriter::Reserve(int width, int height) {
    const auto w = static_cast<std::size_t>(std::max(0, width));
    const auto h = static_cast<std::size_t>(std::max(0, height));
    next_.Reserve(width, height);
    shown_.cells.reserve(w * h);
    for (std::vector<int>* rows : {&shown_.rowAt, &taken_})
        rows->reserve(h);
    for (std::vector<std::uint64_t>* rows : {&shown_.hashes, &stamps_})
        rows->reserve(h);
    for (std::vector<std::uint8_t>* rows : {&shown_.hashStale, &shown_.unknownRows})
        rows->reserve(h);
    repaint_.reserve(std::max(repaint_.capacity(), kPieceBytes + RowBytesAtMost(width)));
}

std::size_t ScreenWriter::BytesFor(int width, int height) {
    // The grid's copy and the terminal's, each row's numbers, and a piece.
    const auto cells = static_cast<std::size_t>(std::max(0, width)) *
                       static_cast<std::size_t>(std::max(0, height));
    constexpr std::size_t kRowNumbers = 3 * sizeof(int) + 3 * sizeof(std::uint64_t) + 3;
    return cells * 2 * sizeof(PackedCell) +
           static_cast<std::size_t>(std::max(0, height)) * kRowNumbers + kPieceBytes +
           RowBytesAtMost(width);
}

std::size_t ScreenWriter::RowBytesAtMost(int width) {
    // A cell takes at most a move, its colours, an erase and its glyph.
    constexpr std::size_t kCellBytesAtMost = 96;
    return static_cast<std::size_t>(std::max(0, width) + 1) * kCellBytesAtMost;
}

std::string ScreenWriter::Update(const ScreenBuffer& screen, int width, int height) {
    std::string out;
    Update(screen, width, height, [&out](std::string_view piece) { out += piece; });
    return out;
}

void ScreenWriter::Update(const ScreenBuffer& screen, int width, int height, const Sender& send) {
    // Cut short, an update has counted cells as sent that never went out:
    // the next one sends everything again, and keeps no journal of this one.
    const auto cutShort = [this] {
        valid_ = false;
        journal_ = nullptr;
    };
    try {
        Changes(screen, width, height, send);
        return;
    } catch (const std::bad_alloc&) {
        cutShort();
    } catch (...) {
        cutShort();
        throw;
    }
    // Memory ran out: the whole screen, drawn from what the writer holds.
    try {
        Changes(screen, width, height, send);
    } catch (...) {
        cutShort();
        throw;
    }
}

void ScreenWriter::Changes(const ScreenBuffer& screen, int width, int height, const Sender& send) {
    width = std::max(0, std::min(width, screen.Width()));
    height = std::max(0, std::min(height, screen.Height()));
    if (width != width_ || height != height_) valid_ = false;
    width_ = width;
    height_ = height;
    // A grid whose rows only moved since the last update, besides a few
    // written, is taken as moved, and the terminal scrolls the same rows.
    const ScreenBuffer::RowMove* move = OnlyMove(screen);
    if (move != nullptr)
        TakeMovedRows(screen, *move);
    else
        TakeRows(screen);
    takenStamp_ = screen.Stamp();
    takenMoves_ = screen.MoveCount();

    changes_.clear();
    std::string& out = valid_ ? changes_ : repaint_;
    if (!valid_) {
        // Sent in pieces, so that it fits in what the writer holds.
        repaint_.clear();
        Repaint(shown_, repaint_);
        valid_ = true;
        const std::size_t rowBytes = RowBytesAtMost(width_);
        for (const int y : taken_) {
            if (repaint_.capacity() - repaint_.size() < rowBytes && !repaint_.empty()) {
                send(repaint_);
                repaint_.clear();
            }
            DrawRowChanges(shown_, y, repaint_);
        }
        RehashRows(shown_, taken_);
    } else {
        // Only rows written since the last update can differ from what the
        // terminal shows. The rows a move scrolls are weighed after the
        // scroll (and drawn as they stand, every one).
        std::optional<Scroll> scroll = move != nullptr ? ScrollOf(*move) : std::nullopt;
        changed_.clear();
        for (const int y : taken_)
            if ((!scroll || y < scroll->top || y > scroll->bottom) && !shown_.Shows(y, next_, y))
                changed_.push_back(y);
        if (move == nullptr) scroll = finder_.Find(shown_, next_, changed_);
        if (!scroll) {
            DrawRows(shown_, changed_, out);
            RehashRows(shown_, changed_);
        } else {
            // Drawn after scrolling what moved, and as it stands; the
            // shorter wins. Drawing as it stands is tried only when its
            // glyphs alone do not already outweigh the scroll's bytes, and
            // not after a page: there both ways write nearly every glyph,
            // and the scroll's rows come in erased. Drawing as it stands
            // stops once it is the longer.
            const bool page = 2 * scroll->n > scroll->bottom - scroll->top + 1;
            ShownJournal* unscrolled = page ? nullptr : &unscrolled_;
            if (unscrolled != nullptr) unscrolled->Begin(shown_, width_);
            journal_ = unscrolled;
            std::string& scrolledOut = scrolledOut_;
            scrolledOut.clear();
            EmitScroll(shown_, *scroll, scrolledOut);
            RowsAfterScroll(*scroll, move);
            DrawRows(shown_, drawn_, scrolledOut, std::string::npos, true);
            journal_ = nullptr;
            const std::vector<int>* drawn = &drawn_;
            const Scroll* moved = move != nullptr ? &*scroll : nullptr;
            if (unscrolled != nullptr &&
                !GlyphsMoreThan(*unscrolled, changed_, moved, scrolledOut.size())) {
                const std::vector<int>& standing = moved != nullptr ? WithRows(*moved) : changed_;
                scrolled_.Begin(shown_, width_);
                unscrolled->Restore(shown_, &scrolled_);
                journal_ = &scrolled_;
                const bool asItStands = DrawRows(shown_, standing, out, scrolledOut.size()) &&
                                        out.size() <= scrolledOut.size();
                journal_ = nullptr;
                if (asItStands) {
                    drawn = &standing;
                } else {
                    scrolled_.Restore(shown_, nullptr);
                    out.swap(scrolledOut);
                }
            } else {
                out.swap(scrolledOut);
            }
            RehashRows(shown_, *drawn, drawn == &drawn_);
        }
    }
    const bool cursorShown = screen.cursorVisible && screen.cursor.x >= 0 && screen.cursor.y >= 0 &&
                             screen.cursor.x < width && screen.cursor.y < height;
    if (cursorShown) MoveCursor(shown_, screen.cursor.x, screen.cursor.y, out);
    send(out);
    // The buffers are kept for the next update, but not what a large one
    // grew them to.
    for (std::string* buffer : {&changes_, &scrolledOut_})
        if (buffer->capacity() > kKeptBufferBytes) std::string().swap(*buffer);
}

std::string ScreenWriter::Release() {
    std::string out;
    if (shown_.regionTop != 0 || shown_.regionBottom != height_ - 1) {
        if (Codes().resetRegion) out = Codes().resetRegion(height_);
        shown_.regionTop = 0;
        shown_.regionBottom = height_ - 1;
    }
    return out;
}

void ScreenWriter::Repaint(Shown& shown, std::string& out) {
    const auto rows = static_cast<std::size_t>(height_);
    shown.cells.assign(next_.CellCount(), kUnknown);
    shown.rowAt.resize(rows);
    for (std::size_t y = 0; y < rows; ++y)
        shown.rowAt[y] = static_cast<int>(y);
    shown.unknownRows.assign(rows, true);
    shown.hashes.assign(rows, 0);
    shown.hashStale.assign(rows, false);
    if (Codes().resetRegion) out += Codes().resetRegion(height_);
    shown.regionTop = 0;
    shown.regionBottom = height_ - 1;
    // Erasing with the colour most blanks have leaves those blanks drawn.
    const int eraseAttr = height_ > 0 ? MostCommonBlank(0, height_ - 1) : -1;
    if (eraseAttr >= 0) {
        shown.attr = -1;
        SetAttributes(shown, static_cast<std::uint8_t>(eraseAttr), out);
        shown.cells.assign(next_.CellCount(), static_cast<PackedCell>(kSpace | (eraseAttr << 8)));
        shown.unknownRows.assign(rows, false);
    } else {
        out += Codes().resetAttributes;
        shown.attr = -1;
    }
    out += Codes().clearScreen;
    shown.x = 0;
    shown.y = 0;
    shown.wrapPending = false;
}

} // namespace ui
