// The screen writer's taking of the grid: the rows written since the last
// update, or, after a move of the grid's rows, the same move made in its
// copy and the rows the terminal's scroll of it would not put right.
#include "ui/driver/screen_writer.h"

#include <algorithm>

#include "ui/driver/packed_cells.h"

namespace ui {

using packed::Pack;

void ScreenWriter::TakeRows(const ScreenBuffer& screen) {
    const bool all =
        !valid_ || screen.Id() != gridId_ || stamps_.size() != static_cast<std::size_t>(height_);
    gridId_ = screen.Id();
    next_.Resize(width_, height_, !all);
    stamps_.resize(static_cast<std::size_t>(height_));
    taken_.clear();
    for (int y = 0; y < height_; ++y) {
        const std::size_t yi = static_cast<std::size_t>(y);
        if (!all && stamps_[yi] == screen.RowStamp(y)) continue;
        stamps_[yi] = screen.RowStamp(y);
        taken_.push_back(y);
        if (width_ == 0) continue;
        next_.Take(y, &screen.At(0, y));
    }
}

const ScreenBuffer::RowMove* ScreenWriter::OnlyMove(const ScreenBuffer& screen) const {
    if (!valid_ || screen.Id() != gridId_ || screen.Width() != width_ ||
        screen.Height() != height_ || stamps_.size() != static_cast<std::size_t>(height_) ||
        screen.MoveCount() != takenMoves_ + 1)
        return nullptr;
    const ScreenBuffer::RowMove* move = screen.Move(takenMoves_);
    if (move == nullptr) return nullptr;
    // Rows written before the move (a scroll bar's thumb, drawn before the
    // text it follows) are taken again after it where the copy moves whole
    // rows; a copy that moves only the area's cells needs them as they
    // were when last taken.
    if (move->before > takenStamp_ && !MovesByPlaces(move->area)) return nullptr;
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
    scrollMisses_.assign(h, kNothing);
    moveLeft_ = a.a.x;
    moveRight_ = a.b.x;
    auto takeWhole = [&](int y) {
        const auto yi = static_cast<std::size_t>(y);
        scrollMisses_[yi] = kWhole;
        next_.Take(y, &screen.At(0, y));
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
    const bool byPlaces = MovesByPlaces(a);
    if (byPlaces) {
        next_.MoveRows(a.a.y, a.b.y, move.dy);
    } else {
        const auto w = static_cast<std::size_t>(a.Width());
        auto copyRow = [&](int to, int from) {
            std::copy_n(next_.Row(from) + a.a.x, w, next_.Row(to) + a.a.x);
            const PackedCell* mine = next_.Row(to);
            const PackedCell* brought = next_.Row(from);
            const bool same = std::equal(mine, mine + a.a.x, brought) &&
                              std::equal(mine + a.b.x, mine + width_, brought + a.b.x);
            scrollMisses_[static_cast<std::size_t>(to)] = same ? kNothing : kBeside;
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
        const std::uint64_t stamp = screen.RowStamp(y);
        stamps_[yi] = stamp;
        taken_.push_back(y);
        next_.Changed(y);
        // Where its cells came from, and whether that row was written
        // after the copy last took it but before the move.
        const int source = y + move.dy;
        const bool writtenBefore =
            source >= a.a.y && source < a.b.y && screen.StampBeforeNewestMove(source) > takenStamp_;
        if (stamp > move.last || writtenBefore) {
            takeWhole(y);
        } else if (y >= inTop && y < inTop + n) {
            scrollMisses_[yi] = kWhole;
            if (byPlaces) next_.Take(y, &screen.At(0, y));
        } else if (byPlaces) {
            const Cell* row = &screen.At(0, y);
            PackedCell* to = next_.Row(y);
            // A column or two either side: looked at cell by cell.
            auto differs = [&](int from, int end) {
                for (int x = from; x < end; ++x)
                    if (to[x] != Pack(row[x])) return true;
                return false;
            };
            if (!differs(0, a.a.x) && !differs(a.b.x, width_)) continue;
            scrollMisses_[yi] = kBeside;
            for (int x = 0; x < a.a.x; ++x)
                to[x] = Pack(row[x]);
            for (int x = a.b.x; x < width_; ++x)
                to[x] = Pack(row[x]);
        }
    }
    for (int y = a.b.y; y < height_; ++y)
        takeIfWritten(y);
}

} // namespace ui
