// A row of cells that a view fills before writing it to its rows.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/core/screen_buffer.h"

namespace ui {

class TDrawBuffer {
  public:
    explicit TDrawBuffer(int width = 256) : width_(width < 0 ? 0 : width) {
        if (width_ > kInline) wide_.resize(static_cast<std::size_t>(width_));
    }

    int Width() const { return width_; }

    // Fills count cells from indent with c (0 keeps the character) in attr
    // (0 keeps the attribute).
    void MoveChar(int indent, std::uint8_t c, std::uint8_t attr, int count);
    // Copies text byte for byte; returns the number of cells written.
    int MoveStr(int indent, std::string_view text, std::uint8_t attr);
    // Copies text in which each "~" switches between the low and the high
    // byte of attrs (low first); the tildes take no cell.
    int MoveCStr(int indent, std::string_view text, std::uint16_t attrs);
    void PutChar(int indent, std::uint8_t c);

    const Cell* Data() const { return width_ > kInline ? wide_.data() : narrow_.data(); }
    const Cell& operator[](int i) const { return Data()[i]; }

  private:
    // A row of a screen fits in the buffer itself: views make one or more
    // on every repaint, and the heap is kept for wider ones.
    static constexpr int kInline = 256;
    Cell* Data() { return width_ > kInline ? wide_.data() : narrow_.data(); }
    bool InRange(int i) const { return i >= 0 && i < Width(); }
    int width_;
    std::array<Cell, kInline> narrow_{};
    std::vector<Cell> wide_;
};

// The width that MoveCStr gives a text: its length without tildes.
int CStrLen(std::string_view text);

} // namespace ui
