#include "ui/driver/screen_writer.h"

#include <algorithm>
#include <utility>

#include "base/cp437.h"

namespace ui {
namespace {

constexpr std::uint32_t kSpace = ' ';

std::uint32_t Pack(Cell cell) {
    return std::uint32_t{cell.ch} | (std::uint32_t{cell.attr} << 8);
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

} // namespace

ScreenWriter::ScreenWriter(TerminalCodes codes) : codes_(std::move(codes)) {
    for (int b = 0; b < 256; ++b)
        base::cp437::AppendUtf8(glyphs_[static_cast<std::size_t>(b)],
                                base::cp437::ToUnicode(static_cast<std::uint8_t>(b)));
    // Byte 0 shows as a blank.
    glyphs_[0].assign(1, ' ');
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

std::string ScreenWriter::Update(const ScreenBuffer& screen, int width, int height) {
    width = std::max(0, std::min(width, screen.Width()));
    height = std::max(0, std::min(height, screen.Height()));
    std::string out;
    if (width != width_ || height != height_) valid_ = false;
    width_ = width;
    height_ = height;
    next_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const Cell* from = &screen.At(0, y);
        std::transform(from, from + width, next_.begin() + static_cast<std::ptrdiff_t>(Index(0, y)),
                       Pack);
    }
    nowHashed_ = false;

    if (!valid_) {
        out.reserve(next_.size() * 4); // every cell, most in three bytes
        Repaint(shown_, out);
        valid_ = true;
        DrawChanges(shown_, out);
    } else {
        // Drawn after scrolling what moved, and as it stands; the shorter
        // wins. Drawing as it stands stops once it is the longer.
        scrolled_ = shown_;
        std::string scrolledOut;
        if (ScrollMovedRows(scrolled_, scrolledOut)) {
            DrawChanges(scrolled_, scrolledOut);
            if (GlyphsToWriteAtLeast(shown_, scrolledOut.size() + 1) ||
                !DrawChanges(shown_, out, scrolledOut.size()) || scrolledOut.size() < out.size()) {
                std::swap(shown_, scrolled_);
                out = std::move(scrolledOut);
            }
        } else {
            DrawChanges(shown_, out);
        }
    }
    // The next update finds the grid's hashes ready as those of the screen.
    shownHashed_ = nowHashed_ && !shown_.unknownCells && shown_.cells == next_;
    if (shownHashed_) std::swap(was_, now_);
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

void ScreenWriter::Repaint(Shown& shown, std::string& out) {
    shown.cells.assign(next_.size(), kUnknown);
    shown.unknownCells = true;
    if (codes_.resetRegion) out += codes_.resetRegion(height_);
    shown.regionTop = 0;
    shown.regionBottom = height_ - 1;
    // Erasing with the colour most blanks have leaves those blanks drawn.
    int eraseAttr = -1;
    if (codes_.backColourErase) {
        std::array<int, 256> spaces{};
        for (const std::uint32_t cell : next_)
            if (CharOf(cell) == kSpace && !codes_.notErasable[AttrOf(cell)]) ++spaces[AttrOf(cell)];
        const auto most = std::max_element(spaces.begin(), spaces.end());
        if (*most > 0) eraseAttr = static_cast<int>(most - spaces.begin());
    }
    if (eraseAttr >= 0) {
        shown.attr = -1;
        SetAttributes(shown, static_cast<std::uint8_t>(eraseAttr), out);
        shown.cells.assign(next_.size(), kSpace | (static_cast<std::uint32_t>(eraseAttr) << 8));
        shown.unknownCells = false;
    } else {
        out += codes_.resetAttributes;
        shown.attr = -1;
    }
    out += codes_.clearScreen;
    shown.x = 0;
    shown.y = 0;
    shown.wrapPending = false;
}

bool ScreenWriter::ScrollMovedRows(Shown& shown, std::string& out) {
    const int h = height_;
    const int w = width_;
    if (h < 2 || w == 0 || !codes_.setRegion || !codes_.resetRegion) return false;
    std::vector<std::uint64_t>& was = was_;
    std::vector<std::uint64_t>& now = now_;
    std::vector<bool>& known = known_;
    const bool wasHashed = shownHashed_ && was.size() == static_cast<std::size_t>(h);
    if (!wasHashed) was.assign(static_cast<std::size_t>(h), 0);
    now.assign(static_cast<std::size_t>(h), 0);
    known.assign(static_cast<std::size_t>(h), true);
    bool unknown = false;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = shown.cells.data() + Index(0, y);
        if (shown.unknownCells && std::find(row, row + w, kUnknown) != row + w) {
            known[static_cast<std::size_t>(y)] = false;
            unknown = true;
        }
        if (!wasHashed) was[static_cast<std::size_t>(y)] = HashRow(row, w);
        now[static_cast<std::size_t>(y)] = HashRow(next_.data() + Index(0, y), w);
    }
    nowHashed_ = true;
    shown.unknownCells = unknown;
    // Rows whose hashes agree are compared cell by cell.
    auto same = [&](int from, int y) {
        const std::uint32_t* before = shown.cells.data() + Index(0, from);
        return std::equal(before, before + w, next_.data() + Index(0, y));
    };
    // Every row that changed votes for each distance at which it stood
    // before; the distance with the most votes is the scroll.
    const std::size_t distances = static_cast<std::size_t>(2 * h);
    std::vector<int>&votes = votes_, &first = first_, &last = last_;
    votes.assign(distances, 0);
    first.assign(distances, h);
    last.assign(distances, -1);
    for (int y = 0; y < h; ++y) {
        const std::size_t yi = static_cast<std::size_t>(y);
        if (known[yi] && was[yi] == now[yi] && same(y, y)) continue;
        for (int from = 0; from < h; ++from) {
            const std::size_t fi = static_cast<std::size_t>(from);
            if (from == y || !known[fi] || was[fi] != now[yi] || !same(from, y)) continue;
            const std::size_t d = static_cast<std::size_t>(from - y + h);
            ++votes[d];
            first[d] = std::min(first[d], y);
            last[d] = std::max(last[d], y);
        }
    }
    int best = 0;
    for (int d = 1; d < h; ++d)
        for (const int signedD : {d, -d}) {
            const std::size_t i = static_cast<std::size_t>(signedD + h);
            if (votes[i] > 0 && (best == 0 || votes[i] > votes[static_cast<std::size_t>(best + h)]))
                best = signedD;
        }
    if (best == 0) return false;
    const std::size_t bi = static_cast<std::size_t>(best + h);
    const int n = best > 0 ? best : -best;
    // Rows next to the block that moved with it but for a few cells (the
    // arrows of a scroll bar beside a text) move with it too.
    auto nearlyMoved = [&](int y) {
        const int from = y + best;
        if (y < 0 || y >= h || from < 0 || from >= h) return false;
        int differ = 0;
        for (int x = 0; x < w; ++x)
            if (shown.cells[Index(x, from)] != Next(x, y)) ++differ;
        return differ <= w / 8;
    };
    int lo = first[bi], hi = last[bi];
    while (nearlyMoved(lo - 1))
        --lo;
    while (nearlyMoved(hi + 1))
        ++hi;
    // The region: the rows that moved, where they were and where they go.
    const int top = best > 0 ? lo : lo - n;
    const int bottom = best > 0 ? hi + n : hi;
    const auto& scroll = best > 0 ? codes_.scrollUp : codes_.scrollDown;
    if (!scroll || bottom - top + 1 <= n) return false;

    // The rows that come in are erased; in the colour most of their blanks
    // want, where erasing takes the current colour.
    const int inTop = best > 0 ? bottom - n + 1 : top;
    if (codes_.backColourErase) {
        std::array<int, 256> spaces{};
        for (int y = inTop; y < inTop + n; ++y)
            for (int x = 0; x < w; ++x)
                if (CharOf(Next(x, y)) == kSpace && !codes_.notErasable[AttrOf(Next(x, y))])
                    ++spaces[AttrOf(Next(x, y))];
        const auto most = std::max_element(spaces.begin(), spaces.end());
        if (*most > 0) SetAttributes(shown, static_cast<std::uint8_t>(most - spaces.begin()), out);
    }
    const std::uint32_t erased = codes_.backColourErase && shown.attr >= 0 &&
                                         !codes_.notErasable[static_cast<std::size_t>(shown.attr)]
                                     ? kSpace | (static_cast<std::uint32_t>(shown.attr) << 8)
                                     : kUnknown;
    // The region stays set for the next scroll of the same rows: nothing
    // else the writer sends scrolls.
    if (shown.regionTop != top || shown.regionBottom != bottom) {
        out += codes_.setRegion(top, bottom);
        shown.regionTop = top;
        shown.regionBottom = bottom;
        shown.x = shown.y = -1;
    }
    out += scroll(n, top, bottom);
    shown.x = shown.y = -1;
    shown.wrapPending = false;

    auto row = [&](int y) {
        return shown.cells.begin() + static_cast<std::ptrdiff_t>(Index(0, y));
    };
    if (best > 0) {
        std::copy(row(top + n), row(bottom + 1), row(top));
    } else {
        std::copy_backward(row(top), row(bottom + 1 - n), row(bottom + 1));
    }
    std::fill(row(inTop), row(inTop + n), erased);
    if (erased == kUnknown) shown.unknownCells = true;
    return true;
}

bool ScreenWriter::GlyphsToWriteAtLeast(const Shown& shown, std::size_t count) const {
    // Every changed cell but a blank is written, in a byte at least; only
    // the bottom right cell may be left alone.
    const std::size_t cells = next_.size() - (codes_.lastCellSafe ? 0 : 1);
    std::size_t glyphs = 0;
    for (std::size_t i = 0; i < cells; ++i)
        if (shown.cells[i] != next_[i] && CharOf(next_[i]) != kSpace && ++glyphs >= count)
            return true;
    return false;
}

bool ScreenWriter::DrawChanges(Shown& shown, std::string& out, std::size_t limit) {
    for (int y = 0; y < height_; ++y) {
        DrawRowChanges(shown, y, out);
        if (out.size() > limit) return false;
    }
    return true;
}

void ScreenWriter::DrawRowChanges(Shown& shown, int y, std::string& out) {
    const int w = width_;
    std::uint32_t* row = shown.cells.data() + Index(0, y);
    const std::uint32_t* want = next_.data() + Index(0, y);
    if (std::equal(row, row + w, want)) return;
    // Where the row ends in blanks of one colour, which one erase can draw.
    int tail = w;
    if (codes_.backColourErase && !codes_.eraseToEndOfLine.empty() && w > 0 &&
        CharOf(want[w - 1]) == kSpace && !codes_.notErasable[AttrOf(want[w - 1])]) {
        while (tail > 0 && want[tail - 1] == want[w - 1])
            --tail;
    }
    // The bottom right cell is left alone where writing it would scroll.
    const int end = (y == height_ - 1 && !codes_.lastCellSafe) ? w - 1 : w;
    for (int x = 0; x < end; ++x) {
        if (row[x] == want[x]) continue;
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
            // Writing the cells between again may be shorter than a move.
            const std::uint32_t* row = shown.cells.data() + Index(0, y);
            const std::uint32_t* want = next_.data() + Index(0, y);
            std::size_t rewrite = 0;
            for (int i = shown.x; i < x && rewrite != std::string::npos; ++i) {
                if (row[i] != want[i] || static_cast<int>(AttrOf(want[i])) != shown.attr)
                    rewrite = std::string::npos;
                else
                    rewrite +=
                        glyphs_[codes_.blankAttribute[AttrOf(want[i])] ? kSpace : CharOf(want[i])]
                            .size();
            }
            const std::string* move = &MoveTo(x, y);
            if (codes_.moveRight) {
                const std::string& right = MoveRight(x - shown.x);
                if (right.size() < move->size()) move = &right;
            }
            if (rewrite < move->size()) {
                while (shown.x < x)
                    Put(shown, want[shown.x], out);
            } else {
                out += *move;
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
    out += glyphs_[codes_.blankAttribute[attr] ? kSpace : CharOf(cell)];
    shown.cells[Index(shown.x, shown.y)] = cell;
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
