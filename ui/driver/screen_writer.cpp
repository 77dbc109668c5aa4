#include "ui/driver/screen_writer.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <utility>

#include "base/cp437.h"

namespace ui {
namespace {

constexpr std::uint32_t kSpace = ' ';

std::uint32_t Pack(Cell cell) {
    return std::uint32_t{cell.ch} | (std::uint32_t{cell.attr} << 8);
}

// Cells as the writer keeps them: character | attribute << 8, which is a
// cell's two bytes read as a little-endian number, widened; read that way
// the compiler packs a row in blocks.
void PackCells(const Cell* from, int n, std::uint32_t* to) {
    static_assert(sizeof(Cell) == 2 && offsetof(Cell, ch) == 0 && offsetof(Cell, attr) == 1);
    for (int i = 0; i < n; ++i) {
        std::uint16_t both = 0;
        std::memcpy(&both, from + i, sizeof both);
        if constexpr (std::endian::native == std::endian::little)
            to[i] = both;
        else
            to[i] = std::uint32_t{from[i].ch} | (std::uint32_t{from[i].attr} << 8);
    }
}
std::uint8_t AttrOf(std::uint32_t cell) {
    return static_cast<std::uint8_t>(cell >> 8);
}
std::uint8_t CharOf(std::uint32_t cell) {
    return static_cast<std::uint8_t>(cell);
}

// FNV-1a over a row's cells, two at a time.
std::uint64_t HashRow(const std::uint32_t* cells, int width) {
    constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t hash = 1469598103934665603ull;
    int x = 0;
    for (; x + 1 < width; x += 2) {
        hash ^= std::uint64_t{cells[x]} | std::uint64_t{cells[x + 1]} << 32;
        hash *= kPrime;
    }
    if (x < width) {
        hash ^= cells[x];
        hash *= kPrime;
    }
    return hash;
}

int FarDifference(const std::uint32_t* a, const std::uint32_t* b, int from, int end) {
    constexpr int kBlock = 16;
    while (end - from >= kBlock &&
           std::memcmp(a + from, b + from, kBlock * sizeof(std::uint32_t)) == 0)
        from += kBlock;
    while (from < end && a[from] == b[from])
        ++from;
    return from;
}

// The first column from `from` on, before end, where the rows differ; end
// when none. A difference near by is found cell by cell, and equal
// stretches go by in blocks, as a text row's long run of unchanged blanks
// does.
inline int FirstDifference(const std::uint32_t* a, const std::uint32_t* b, int from, int end) {
    constexpr int kNear = 4;
    for (const int near = std::min(end, from + kNear); from < near; ++from)
        if (a[from] != b[from]) return from;
    return from < end ? FarDifference(a, b, from, end) : end;
}

} // namespace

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
    return cache.emplace(key, make()).first->second;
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

std::string ScreenWriter::Update(const ScreenBuffer& screen, int width, int height) {
    try {
        return Changes(screen, width, height);
    } catch (...) {
        // Cut short (memory ran out), it has counted cells as sent that
        // never went out: the next update sends everything again, and
        // keeps no journal of this one.
        valid_ = false;
        journal_ = nullptr;
        throw;
    }
}

std::string ScreenWriter::Changes(const ScreenBuffer& screen, int width, int height) {
    width = std::max(0, std::min(width, screen.Width()));
    height = std::max(0, std::min(height, screen.Height()));
    std::string out;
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

    if (!valid_) {
        out.reserve(next_.size() * 4); // every cell, most in three bytes
        Repaint(shown_, out);
        valid_ = true;
        DrawRows(shown_, taken_, out);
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
    return out;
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

void ScreenWriter::DrawRowChanges(Shown& shown, int y, std::string& out) {
    const int w = width_;
    std::uint32_t* row = shown.Row(y, width_);
    const std::uint32_t* want = NextRow(y);
    if (std::equal(row, row + w, want)) return;
    if (journal_ != nullptr) journal_->Keep(shown, shown.rowAt[static_cast<std::size_t>(y)]);
    // Where the row ends in blanks of one colour, which one erase can draw.
    int tail = w;
    if (codes_.backColourErase && !codes_.eraseToEndOfLine.empty() && w > 0 &&
        CharOf(want[w - 1]) == kSpace && !codes_.notErasable[AttrOf(want[w - 1])]) {
        while (tail > 0 && want[tail - 1] == want[w - 1])
            --tail;
    }
    // The bottom right cell is left alone where writing it would scroll.
    const int end = (y == height_ - 1 && !codes_.lastCellSafe) ? w - 1 : w;
    for (int x = FirstDifference(row, want, 0, end); x < end;
         x = FirstDifference(row, want, x + 1, end)) {
        if (x >= tail) {
            const auto changed = static_cast<std::size_t>(
                std::count_if(row + x, row + w, [&](std::uint32_t c) { return c != want[w - 1]; }));
            if (changed > codes_.eraseToEndOfLine.size()) {
                MoveCursor(shown, x, y, out);
                SetAttributes(shown, AttrOf(want[w - 1]), out);
                out += codes_.eraseToEndOfLine;
                std::fill(row + x, row + w, want[w - 1]);
                return;
            }
        }
        if (codes_.backColourErase && codes_.eraseCharacters && CharOf(want[x]) == kSpace &&
            !codes_.notErasable[AttrOf(want[x])]) {
            // A run of blanks is erased rather than written.
            int run = x;
            while (run < end && want[run] == want[x])
                ++run;
            const std::string& erase = EraseCharacters(run - x);
            if (static_cast<std::size_t>(run - x) > erase.size() + 2) {
                MoveCursor(shown, x, y, out);
                SetAttributes(shown, AttrOf(want[x]), out);
                out += erase;
                std::fill(row + x, row + run, want[x]);
                x = run - 1;
                continue;
            }
        }
        if (shown.x != x || shown.y != y || shown.wrapPending) MoveCursor(shown, x, y, out);
        Put(shown, want[x], out);
    }
}

void ScreenWriter::MoveCursor(Shown& shown, int x, int y, std::string& out) {
    if (shown.wrapPending) {
        shown.wrapPending = false;
        if (x == shown.x && y > shown.y && codes_.moveDown) {
            const std::string& down = MoveDown(y - shown.y);
            const std::string& move = MoveTo(x, y);
            out += down.size() < move.size() ? down : move;
            shown.y = y;
            return;
        }
        shown.x = shown.y = -1;
    }
    if (shown.x == x && shown.y == y) return;
    if (shown.x >= 0 && shown.y == y) {
        if (x == 0) {
            out += '\r';
            shown.x = 0;
            return;
        }
        if (shown.x < x) {
            // Writing the cells between again may be shorter than a move;
            // the count stops once it is no shorter. No move is shorter
            // than the shortest code (a word's gap of a blank or two is
            // written again without looking the moves up).
            const std::uint32_t* row = shown.Row(y, width_);
            const std::uint32_t* want = NextRow(y);
            const std::string* move = nullptr;
            auto bestMove = [&] {
                const std::string* best = &MoveTo(x, y);
                if (codes_.moveRight) {
                    const std::string& right = MoveRight(x - shown.x);
                    if (right.size() < best->size()) best = &right;
                }
                return best;
            };
            std::size_t rewrite = 0;
            bool rewritable = true;
            for (int i = shown.x; i < x && rewritable; ++i) {
                if (row[i] != want[i] || static_cast<int>(AttrOf(want[i])) != shown.attr) {
                    rewritable = false;
                    break;
                }
                rewrite +=
                    glyphs_[codes_.blankAttribute[AttrOf(want[i])] ? kSpace : CharOf(want[i])]
                        .size();
                if (move == nullptr && rewrite >= shortestMove_) move = bestMove();
                if (move != nullptr && rewrite >= move->size()) rewritable = false;
            }
            if (rewritable) {
                while (shown.x < x)
                    Put(shown, want[shown.x], out);
            } else {
                out += move != nullptr ? *move : *bestMove();
                shown.x = x;
            }
            return;
        }
    }
    out += MoveTo(x, y);
    shown.x = x;
    shown.y = y;
}

void ScreenWriter::SetAttributes(Shown& shown, std::uint8_t attr, std::string& out) {
    if (shown.attr == attr) return;
    out += Attributes(shown.attr, attr);
    shown.attr = attr;
}

void ScreenWriter::Put(Shown& shown, std::uint32_t cell, std::string& out) {
    const std::uint8_t attr = AttrOf(cell);
    if (shown.attr != attr) SetAttributes(shown, attr, out);
    const std::string& glyph = glyphs_[codes_.blankAttribute[attr] ? kSpace : CharOf(cell)];
    if (glyph.size() == 1)
        out.push_back(glyph[0]);
    else
        out += glyph;
    shown.Row(shown.y, width_)[shown.x] = cell;
    // At the last column the cursor waits to wrap: where it stands then
    // differs between terminals.
    if (++shown.x >= width_) {
        if (codes_.wrapKeepsColumn) {
            shown.x = width_ - 1;
            shown.wrapPending = true;
        } else {
            shown.x = shown.y = -1;
        }
    }
}

} // namespace ui
