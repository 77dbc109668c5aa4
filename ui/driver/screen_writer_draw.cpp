// The screen writer's drawing of a row's changes: cursor moves, colours
// and glyphs.
#include "ui/driver/screen_writer.h"

#include <algorithm>

#include "ui/driver/packed_cells.h"

namespace ui {

using packed::AttrOf;
using packed::CharOf;
using packed::FirstDifference;
using packed::HashRow;
using packed::kSpace;

void ScreenWriter::DrawRowChanges(Shown& shown, int y, std::string& out, int from, int to) {
    const int w = to < 0 ? width_ : to;
    PackedCell* row = shown.Row(y, width_);
    const PackedCell* want = next_.Row(y);
    if (std::equal(row + from, row + w, want + from)) return;
    if (journal_ != nullptr) journal_->Keep(shown, shown.rowAt[static_cast<std::size_t>(y)]);
    // Where the row ends in blanks of one colour, which one erase can draw.
    int tail = w;
    if (w == width_ && Codes().backColourErase && !Codes().eraseToEndOfLine.empty() && w > 0 &&
        CharOf(want[w - 1]) == kSpace && !Codes().notErasable[AttrOf(want[w - 1])]) {
        while (tail > from && want[tail - 1] == want[w - 1])
            --tail;
    }
    // The bottom right cell is left alone where writing it would scroll.
    const int end = (y == height_ - 1 && w == width_ && !Codes().lastCellSafe) ? w - 1 : w;
    for (int x = FirstDifference(row, want, from, end); x < end;
         x = FirstDifference(row, want, x + 1, end)) {
        if (x >= tail) {
            const auto changed = static_cast<std::size_t>(
                std::count_if(row + x, row + w, [&](PackedCell c) { return c != want[w - 1]; }));
            if (changed > Codes().eraseToEndOfLine.size()) {
                MoveCursor(shown, x, y, out);
                SetAttributes(shown, AttrOf(want[w - 1]), out);
                out += Codes().eraseToEndOfLine;
                std::fill(row + x, row + w, want[w - 1]);
                return;
            }
        }
        if (Codes().backColourErase && Codes().eraseCharacters && CharOf(want[x]) == kSpace &&
            !Codes().notErasable[AttrOf(want[x])]) {
            // A run of blanks is erased rather than written.
            int run = x;
            while (run < end && want[run] == want[x])
                ++run;
            const std::string& erase = codes_.EraseCharacters(run - x);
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
        // The changed glyphs that follow in the colours in force go out as
        // Put would write them, without a look at moves or erases: up to
        // the row's blank tail and the last column, and not a blank that
        // erasing might draw.
        const int stop = std::min({end, tail, width_ - 1});
        const bool erases = Codes().backColourErase && Codes().eraseCharacters;
        int next = x + 1;
        if (next != shown.x || shown.y != y) continue;
        for (; next < stop && row[next] != want[next]; ++next) {
            const PackedCell cell = want[next];
            const std::uint8_t attr = AttrOf(cell);
            if (attr != shown.attr ||
                (erases && CharOf(cell) == kSpace && !Codes().notErasable[attr]))
                break;
            const std::string& glyph =
                glyphs_[Codes().blankAttribute[attr] ? kSpace : CharOf(cell)];
            if (glyph.size() == 1)
                out.push_back(glyph[0]);
            else
                out += glyph;
            row[next] = cell;
        }
        shown.x = next;
        x = next - 1;
    }
}

void ScreenWriter::MoveCursor(Shown& shown, int x, int y, std::string& out) {
    if (shown.wrapPending) {
        shown.wrapPending = false;
        if (x == shown.x && y > shown.y && Codes().moveDown) {
            const std::string& down = codes_.MoveDown(y - shown.y);
            const std::string& move = codes_.MoveTo(x, y);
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
            const PackedCell* row = shown.Row(y, width_);
            const PackedCell* want = next_.Row(y);
            const std::string* move = nullptr;
            auto bestMove = [&] {
                const std::string* best = &codes_.MoveTo(x, y);
                if (Codes().moveRight) {
                    const std::string& right = codes_.MoveRight(x - shown.x);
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
                    glyphs_[Codes().blankAttribute[AttrOf(want[i])] ? kSpace : CharOf(want[i])]
                        .size();
                if (move == nullptr && rewrite >= codes_.ShortestMove()) move = bestMove();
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
    out += codes_.MoveTo(x, y);
    shown.x = x;
    shown.y = y;
}

void ScreenWriter::SetAttributes(Shown& shown, std::uint8_t attr, std::string& out) {
    if (shown.attr == attr) return;
    out += codes_.Attributes(shown.attr, attr);
    shown.attr = attr;
}

void ScreenWriter::Put(Shown& shown, PackedCell cell, std::string& out) {
    const std::uint8_t attr = AttrOf(cell);
    if (shown.attr != attr) SetAttributes(shown, attr, out);
    const std::string& glyph = glyphs_[Codes().blankAttribute[attr] ? kSpace : CharOf(cell)];
    if (glyph.size() == 1)
        out.push_back(glyph[0]);
    else
        out += glyph;
    shown.Row(shown.y, width_)[shown.x] = cell;
    // At the last column the cursor waits to wrap: where it stands then
    // differs between terminals.
    if (++shown.x >= width_) {
        if (Codes().wrapKeepsColumn) {
            shown.x = width_ - 1;
            shown.wrapPending = true;
        } else {
            shown.x = shown.y = -1;
        }
    }
}

bool ScreenWriter::DrawRows(Shown& shown, const std::vector<int>& rows, std::string& out,
                            std::size_t limit, bool besideOnly) {
    for (const int y : rows) {
        if (besideOnly && besideOnly_[static_cast<std::size_t>(y)]) {
            DrawRowChanges(shown, y, out, 0, moveLeft_);
            DrawRowChanges(shown, y, out, moveRight_, width_);
        } else {
            DrawRowChanges(shown, y, out);
        }
        if (out.size() > limit) return false;
    }
    return true;
}

void ScreenWriter::RehashRows(Shown& shown, const std::vector<int>& rows, bool besideOnly) {
    for (const int y : rows) {
        const auto yi = static_cast<std::size_t>(y);
        const PackedCell* row = shown.Row(y, width_);
        const PackedCell* want = next_.Row(y);
        // A row drawn beside the move was right between its columns.
        const bool same = besideOnly && besideOnly_[yi]
                              ? std::equal(row, row + moveLeft_, want) &&
                                    std::equal(row + moveRight_, row + width_, want + moveRight_)
                              : std::equal(row, row + width_, want);
        if (same) {
            shown.hashes[yi] = next_.StoredHash(y);
            shown.hashStale[yi] = next_.HashKnown(y) ? 0 : 1;
            shown.unknownRows[yi] = false;
        } else {
            shown.hashes[yi] = HashRow(row, width_);
            shown.hashStale[yi] = false;
            shown.unknownRows[yi] = std::find(row, row + width_, kUnknown) != row + width_;
        }
    }
}

} // namespace ui
