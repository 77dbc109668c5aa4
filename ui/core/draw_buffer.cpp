#include "ui/core/draw_buffer.h"

#include <algorithm>
#include <array>
#include <utility>

namespace ui {
namespace {
// The rows kept for wide buffers; a few are in use at once (a view's row
// while the views are drawn one after another).
struct KeptRows {
    std::array<std::vector<Cell>, 4> rows;
    std::array<bool, 4> used{};
};
KeptRows& Kept() {
    static KeptRows kept;
    return kept;
}
} // namespace

void TDrawBuffer::KeepWideRows(int width) {
    if (width <= kInline) return;
    KeptRows& kept = Kept();
    for (std::size_t i = 0; i < kept.rows.size(); ++i)
        if (!kept.used[i] && kept.rows[i].size() < static_cast<std::size_t>(width))
            kept.rows[i].resize(static_cast<std::size_t>(width));
}

void TDrawBuffer::TakeWideRow() {
    const auto w = static_cast<std::size_t>(width_);
    KeptRows& kept = Kept();
    for (std::size_t i = 0; i < kept.rows.size(); ++i) {
        if (kept.used[i] || kept.rows[i].size() < w) continue;
        kept.used[i] = true;
        kept_ = static_cast<int>(i);
        wide_ = kept.rows[i].data();
        std::fill_n(wide_, w, Cell{});
        return;
    }
    own_.resize(w);
    wide_ = own_.data();
}

void TDrawBuffer::GiveBackWideRow() {
    if (kept_ >= 0) Kept().used[static_cast<std::size_t>(kept_)] = false;
    kept_ = -1;
}

TDrawBuffer::TDrawBuffer(TDrawBuffer&& other) noexcept
    : width_(std::exchange(other.width_, 0)), narrow_(other.narrow_),
      wide_(std::exchange(other.wide_, nullptr)), kept_(std::exchange(other.kept_, -1)),
      own_(std::move(other.own_)) {}

void TDrawBuffer::MoveChar(int indent, std::uint8_t c, std::uint8_t attr, int count) {
    Cell* const cells = Data();
    const int from = std::max(indent, 0);
    const int to = std::min(indent + std::max(count, 0), width_);
    if (c != 0 && attr != 0) {
        std::fill(cells + from, cells + std::max(from, to), Cell{c, attr});
        return;
    }
    for (int i = from; i < to; ++i) {
        if (c != 0) cells[i].ch = c;
        if (attr != 0) cells[i].attr = attr;
    }
}

int TDrawBuffer::MoveStr(int indent, std::string_view text, std::uint8_t attr) {
    Cell* const cells = Data();
    const int length = static_cast<int>(text.size());
    const int from = std::max(indent, 0);
    const int to = std::min(indent + length, width_);
    for (int i = from; i < to; ++i)
        cells[i].ch = static_cast<std::uint8_t>(text[static_cast<std::size_t>(i - indent)]);
    if (attr != 0)
        for (int i = from; i < to; ++i)
            cells[i].attr = attr;
    return length;
}

int TDrawBuffer::MoveCStr(int indent, std::string_view text, std::uint16_t attrs) {
    const std::uint8_t lo = static_cast<std::uint8_t>(attrs & 0xFF);
    const std::uint8_t hi = static_cast<std::uint8_t>(attrs >> 8);
    bool high = false;
    int i = indent;
    for (char c : text) {
        if (c == '~') {
            high = !high;
            continue;
        }
        if (InRange(i)) {
            Cell& cell = Data()[i];
            cell.ch = static_cast<std::uint8_t>(c);
            cell.attr = high ? hi : lo;
        }
        ++i;
    }
    return i - indent;
}

void TDrawBuffer::PutChar(int indent, std::uint8_t c) {
    if (InRange(indent)) Data()[indent].ch = c;
}

int CStrLen(std::string_view text) {
    int n = 0;
    for (char c : text)
        if (c != '~') ++n;
    return n;
}

} // namespace ui
