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
} // namespace

using packed::HashRow;
using packed::kSpace;
using packed::Pack;
using packed::PackCells;

ScreenWriter::ScreenWriter(TerminalCodes codes) : codes_(std::move(codes)) {
    for (int b = 0; b < 256; ++b)
        base::cp437::AppendUtf8(glyphs_[static_cast<std::size_t>(b)],
                                base::cp437::ToUnicode(static_cast<std::uint8_t>(b)));
    // Byte 0 shows as a blank.
    glyphs_[0].assign(1, ' ');
    if (codes_.moveTo) shortestMove_ = codes_.moveTo(0, 0).size();
    if (codes_.moveRight) shortestMove_ = std::min(shortestMove_, codes_.moveRight(1).size());
}

template <typename Make>
const std::string& ScreenWriter::Remembered(CodeCache& cache, std::uint32_t key, Make make) {
    const auto found = cache.find(key);
    if (found != cache.end()) return found->second;
    try {
        return cache.emplace(key, make()).first->second;
    } catch (const std::bad_alloc&) {
        // A code short enough to need no memory of its own is still sent.
        std::string& code = unremembered_[nextUnremembered_++ % unremembered_.size()];
        code = make();
        return code;
    }
}

const std::string& ScreenWriter::MoveTo(int x, int y) {
    const auto key = static_cast<std::uint32_t>(y) << 16 | static_cast<std::uint32_t>(x);
    return Remembered(moves_, key, [&] { return codes_.moveTo(x, y); });
}
const std::string& ScreenWriter::MoveRight(int n) {
    return Remembered(rights_, static_cast<std::uint32_t>(n), [&] { return codes_.moveRight(n); });
}
const std::string& ScreenWriter::MoveDown(int n) {
    return Remembered(downs_, static_cast<std::uint32_t>(n), [&] { return codes_.moveDown(n); });
}
const std::string& ScreenWriter::EraseCharacters(int n) {
    return Remembered(erases_, static_cast<std::uint32_t>(n),
                      [&] { return codes_.eraseCharacters(n); });
}
const std::string& ScreenWriter::Attributes(int from, std::uint8_t to) {
    const auto key = static_cast<std::uint32_t>(from + 1) << 8 | to;
    return Remembered(attributes_, key, [&] { return codes_.attributes(from, to); });
}

void ScreenWriter::TakeRows(const ScreenBuffer& screen) {
    const bool all =
        !valid_ || screen.Id() != gridId_ || stamps_.size() != static_cast<std::size_t>(height_);
    gridId_ = screen.Id();
    next_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    if (all) {
        nextAt_.resize(static_cast<std::size_t>(height_));
        for (int y = 0; y < height_; ++y)
            nextAt_[static_cast<std::size_t>(y)] = y;
    }
    hashes_.resize(static_cast<std::size_t>(height_));
    hashStale_.resize(static_cast<std::size_t>(height_));
    stamps_.resize(static_cast<std::size_t>(height_));
    taken_.clear();
    for (int y = 0; y < height_; ++y) {
        const std::size_t yi = static_cast<std::size_t>(y);
        if (!all && stamps_[yi] == screen.RowStamp(y)) continue;
        stamps_[yi] = screen.RowStamp(y);
        taken_.push_back(y);
        if (width_ == 0) continue;
        const Cell* from = &screen.At(0, y);
        PackCells(from, width_, NextRow(y));
        hashStale_[yi] = 1;
    }
}

std::uint64_t ScreenWriter::NextHash(int y) const {
    const auto yi = static_cast<std::size_t>(y);
    if (hashStale_[yi]) {
        hashes_[yi] = HashRow(NextRow(y), width_);
        hashStale_[yi] = false;
    }
    return hashes_[yi];
}

std::uint64_t ScreenWriter::ShownHash(const Shown& shown, int y) const {
    const auto yi = static_cast<std::size_t>(y);
    if (shown.hashStale[yi]) {
        shown.hashes[yi] = HashRow(shown.Row(y, width_), width_);
        shown.hashStale[yi] = false;
    }
    return shown.hashes[yi];
}

const ScreenBuffer::RowMove* ScreenWriter::OnlyMove(const ScreenBuffer& screen) const {
    if (!valid_ || screen.Id() != gridId_ || screen.Width() != width_ ||
        screen.Height() != height_ || stamps_.size() != static_cast<std::size_t>(height_) ||
        screen.MoveCount() != takenMoves_ + 1)
        return nullptr;
    const ScreenBuffer::RowMove* move = screen.Move(takenMoves_);
    // Rows the move took from must be as they were when last taken.
    if (move == nullptr || move->before > takenStamp_) return nullptr;
    return move;
}

void ScreenWriter::TakeMovedRows(const ScreenBuffer& screen, const ScreenBuffer::RowMove& move) {
    // The copy moves as the grid did; then only the rows written besides
    // are taken, in order.
    const TRect& a = move.area;
    const int n = move.dy > 0 ? move.dy : -move.dy;
    const int inTop = move.dy > 0 ? a.b.y - n : a.a.y;
    const auto h = static_cast<std::size_t>(height_);
    taken_.clear();
    scrollMisses_.assign(h, 0);
    auto takeWhole = [&](int y) {
        const auto yi = static_cast<std::size_t>(y);
        scrollMisses_[yi] = 1;
        PackCells(&screen.At(0, y), width_, NextRow(y));
        hashStale_[yi] = 1;
    };
    auto takeIfWritten = [&](int y) {
        const auto yi = static_cast<std::size_t>(y);
        if (screen.RowStamp(y) == stamps_[yi]) return;
        stamps_[yi] = screen.RowStamp(y);
        taken_.push_back(y);
        takeWhole(y);
    };
    for (int y = 0; y < a.a.y; ++y)
        takeIfWritten(y);

    // Most of each row moved: whole rows move by their places, as the
    // terminal's scroll moves them; then the cells beside the move that
    // differ from the grid, and the rows that came in, are taken from the
    // grid again. Otherwise the moved cells are copied, and beside them each
    // row keeps its own, where the scroll brings those of the row it moves.
    const bool byPlaces = 2 * a.Width() > width_;
    if (byPlaces) {
        const auto top = nextAt_.begin() + a.a.y, bottom = nextAt_.begin() + a.b.y;
        std::rotate(top, move.dy > 0 ? top + n : bottom - n, bottom);
    } else {
        const auto w = static_cast<std::size_t>(a.Width());
        auto copyRow = [&](int to, int from) {
            std::copy_n(NextRow(from) + a.a.x, w, NextRow(to) + a.a.x);
            const std::uint32_t* mine = NextRow(to);
            const std::uint32_t* brought = NextRow(from);
            const bool same = std::equal(mine, mine + a.a.x, brought) &&
                              std::equal(mine + a.b.x, mine + width_, brought + a.b.x);
            scrollMisses_[static_cast<std::size_t>(to)] = same ? 0 : 1;
        };
        if (move.dy > 0)
            for (int y = a.a.y; y + move.dy < a.b.y; ++y)
                copyRow(y, y + move.dy);
        else
            for (int y = a.b.y - 1; y + move.dy >= a.a.y; --y)
                copyRow(y, y + move.dy);
    }
    // The move stamped every row of its area; a row stamped after it was
    // written as well.
    for (int y = a.a.y; y < a.b.y; ++y) {
        const auto yi = static_cast<std::size_t>(y);
        stamps_[yi] = screen.RowStamp(y);
        taken_.push_back(y);
        hashStale_[yi] = 1;
        if (stamps_[yi] > move.last) {
            takeWhole(y);
            continue;
        }
        const bool cameIn = y >= inTop && y < inTop + n;
        if (cameIn) scrollMisses_[yi] = 1;
        if (!byPlaces) continue;
        const Cell* row = &screen.At(0, y);
        std::uint32_t* to = NextRow(y);
        if (cameIn) {
            PackCells(row, width_, to);
            continue;
        }
        bool changed = false;
        auto retake = [&](int from, int end) {
            for (int x = from; x < end; ++x) {
                const std::uint32_t cell = Pack(row[x]);
                if (to[x] != cell) {
                    to[x] = cell;
                    changed = true;
                }
            }
        };
        retake(0, a.a.x);
        retake(a.b.x, width_);
        scrollMisses_[yi] = changed ? 1 : 0;
    }
    for (int y = a.b.y; y < height_; ++y)
        takeIfWritten(y);
}

void ScreenWriter::Reserve(int width, int height) {
    const auto w = static_cast<std::size_t>(std::max(0, width));
    const auto h = static_cast<std::size_t>(std::max(0, height));
    next_.reserve(w * h);
    shown_.cells.reserve(w * h);
    for (std::vector<int>* rows : {&nextAt_, &shown_.rowAt, &taken_})
        rows->reserve(h);
    for (std::vector<std::uint64_t>* rows : {&hashes_, &shown_.hashes, &stamps_})
        rows->reserve(h);
    for (std::vector<std::uint8_t>* rows : {&hashStale_, &shown_.hashStale, &shown_.unknownRows})
        rows->reserve(h);
    repaint_.reserve(std::max(repaint_.capacity(), kPieceBytes + RowBytesAtMost(width)));
}

std::size_t ScreenWriter::BytesFor(int width, int height) {
    // The grid's copy and the terminal's, each row's numbers, and a piece.
    const auto cells = static_cast<std::size_t>(std::max(0, width)) *
                       static_cast<std::size_t>(std::max(0, height));
    constexpr std::size_t kRowNumbers = 3 * sizeof(int) + 3 * sizeof(std::uint64_t) + 3;
    return cells * 2 * sizeof(std::uint32_t) +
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

    std::string changes;
    std::string& out = valid_ ? changes : repaint_;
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
            if ((!scroll || y < scroll->top || y > scroll->bottom) && !RowShown(shown_, y, y))
                changed_.push_back(y);
        if (move == nullptr) scroll = FindScroll(shown_);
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
            std::string scrolledOut;
            EmitScroll(shown_, *scroll, scrolledOut);
            RowsAfterScroll(*scroll, move);
            DrawRows(shown_, drawn_, scrolledOut);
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
                    out = std::move(scrolledOut);
                }
            } else {
                out = std::move(scrolledOut);
            }
            RehashRows(shown_, *drawn);
        }
    }
    const bool cursorShown = screen.cursorVisible && screen.cursor.x >= 0 && screen.cursor.y >= 0 &&
                             screen.cursor.x < width && screen.cursor.y < height;
    if (cursorShown) MoveCursor(shown_, screen.cursor.x, screen.cursor.y, out);
    send(out);
}

std::string ScreenWriter::Release() {
    std::string out;
    if (shown_.regionTop != 0 || shown_.regionBottom != height_ - 1) {
        if (codes_.resetRegion) out = codes_.resetRegion(height_);
        shown_.regionTop = 0;
        shown_.regionBottom = height_ - 1;
    }
    return out;
}

void ScreenWriter::Repaint(Shown& shown, std::string& out) {
    const auto rows = static_cast<std::size_t>(height_);
    shown.cells.assign(next_.size(), kUnknown);
    shown.rowAt.resize(rows);
    for (std::size_t y = 0; y < rows; ++y)
        shown.rowAt[y] = static_cast<int>(y);
    shown.unknownRows.assign(rows, true);
    shown.hashes.assign(rows, 0);
    shown.hashStale.assign(rows, false);
    if (codes_.resetRegion) out += codes_.resetRegion(height_);
    shown.regionTop = 0;
    shown.regionBottom = height_ - 1;
    // Erasing with the colour most blanks have leaves those blanks drawn.
    const int eraseAttr = height_ > 0 ? MostCommonBlank(0, height_ - 1) : -1;
    if (eraseAttr >= 0) {
        shown.attr = -1;
        SetAttributes(shown, static_cast<std::uint8_t>(eraseAttr), out);
        shown.cells.assign(next_.size(), kSpace | (static_cast<std::uint32_t>(eraseAttr) << 8));
        shown.unknownRows.assign(rows, false);
    } else {
        out += codes_.resetAttributes;
        shown.attr = -1;
    }
    out += codes_.clearScreen;
    shown.x = 0;
    shown.y = 0;
    shown.wrapPending = false;
}

bool ScreenWriter::RowShown(const Shown& shown, int from, int y) const {
    const auto fi = static_cast<std::size_t>(from);
    const auto yi = static_cast<std::size_t>(y);
    if (shown.unknownRows[fi]) return false;
    // Where both hashes are known they rule most rows out at once.
    if (!shown.hashStale[fi] && !hashStale_[yi] && shown.hashes[fi] != hashes_[yi]) return false;
    const std::uint32_t* before = shown.Row(from, width_);
    return std::equal(before, before + width_, NextRow(y));
}

bool ScreenWriter::DrawRows(Shown& shown, const std::vector<int>& rows, std::string& out,
                            std::size_t limit) {
    for (const int y : rows) {
        DrawRowChanges(shown, y, out);
        if (out.size() > limit) return false;
    }
    return true;
}

void ScreenWriter::RehashRows(Shown& shown, const std::vector<int>& rows) {
    for (const int y : rows) {
        const auto yi = static_cast<std::size_t>(y);
        const std::uint32_t* row = shown.Row(y, width_);
        const std::uint32_t* want = NextRow(y);
        if (std::equal(row, row + width_, want)) {
            shown.hashes[yi] = hashes_[yi];
            shown.hashStale[yi] = hashStale_[yi];
            shown.unknownRows[yi] = false;
        } else {
            shown.hashes[yi] = HashRow(row, width_);
            shown.hashStale[yi] = false;
            shown.unknownRows[yi] = std::find(row, row + width_, kUnknown) != row + width_;
        }
    }
}

} // namespace ui
