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
        if (width_ > kInline) TakeWideRow();
    }
    ~TDrawBuffer() { GiveBackWideRow(); }
    TDrawBuffer(TDrawBuffer&& other) noexcept;
    TDrawBuffer(const TDrawBuffer&) = delete;
    TDrawBuffer& operator=(const TDrawBuffer&) = delete;
    TDrawBuffer& operator=(TDrawBuffer&&) = delete;

    // Keeps a few rows of `width` cells for buffers wider than one holds
    // itself, so that drawing a screen that wide needs no memory of its own
    // (the program keeps them for each width it takes on). Throws
    // std::bad_alloc when they do not fit.
    static void KeepWideRows(int width);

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

    const Cell* Data() const { return width_ > kInline ? wide_ : narrow_.data(); }
    const Cell& operator[](int i) const { return Data()[i]; }

  private:
    // A row of a screen fits in the buffer itself: views make one or more
    // on every repaint; a wider one takes a kept row, or the heap.
    static constexpr int kInline = 256;
    Cell* Data() { return width_ > kInline ? wide_ : narrow_.data(); }
    bool InRange(int i) const { return i >= 0 && i < Width(); }
    void TakeWideRow();
    void GiveBackWideRow();
    int width_;
    std::array<Cell, kInline> narrow_{};
    Cell* wide_ = nullptr; // the wide row: a kept one, or own_'s
    int kept_ = -1;        // which kept row, or -1
    std::vector<Cell> own_;
};

// The width that MoveCStr gives a text: its length without tildes.
int CStrLen(std::string_view text);

} // namespace ui
