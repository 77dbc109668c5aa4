#include "ui/core/draw_buffer.h"

#include <algorithm>

namespace ui {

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
