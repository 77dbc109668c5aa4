// Turns the difference between what the terminal shows and the grid to show
// into the bytes that make it right. Rows that moved as a block (a text
// scrolled by a line or a page) are moved by the terminal's own scrolling,
// when that costs fewer bytes than drawing them; then only what the scroll
// did not put right is drawn. Attributes are sent only when they change, and
// the cursor is moved only where it must go.
//
// Pure: the terminal's control sequences come in as TerminalCodes, so the
// writer is tested by feeding its bytes to a terminal emulator.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/core/screen_buffer.h"
#include "ui/driver/code_cache.h"
#include "ui/driver/packed_grid.h"
#include "ui/driver/scroll_finder.h"
#include "ui/driver/shown_screen.h"
#include "ui/driver/terminal_codes.h"

namespace ui {

class ScreenWriter {
  public:
    explicit ScreenWriter(TerminalCodes codes);

    // The terminal's content is not known any more: the next update sends
    // everything again.
    void Invalidate() { valid_ = false; }

    // Gets what a repaint of a width x height screen needs, so that an
    // update can always repaint from what the writer holds. Throws
    // std::bad_alloc when that does not fit, and then keeps what it had.
    void Reserve(int width, int height);
    // About what Reserve holds for a screen of that size, in bytes.
    static std::size_t BytesFor(int width, int height);

    // Hands `send` the bytes that make the terminal show the top left
    // width x height cells of `screen`, with the cursor on its place when it
    // is visible. A repaint goes in pieces from a buffer the writer holds;
    // an update that runs out of memory before it sends anything repaints
    // the whole screen instead.
    using Sender = std::function<void(std::string_view)>;
    void Update(const ScreenBuffer& screen, int width, int height, const Sender& send);
    // The same bytes in one string.
    std::string Update(const ScreenBuffer& screen, int width, int height);
    // The bytes that give the terminal back its whole screen to scroll.
    std::string Release();

  private:
    using Shown = ShownScreen;
    static constexpr PackedCell kUnknown = ShownScreen::kUnknown;
    const TerminalCodes& Codes() const { return codes_.Codes(); }

    // Update's work; it may throw when memory runs out.
    void Changes(const ScreenBuffer& screen, int width, int height, const Sender& send);
    // The most bytes drawing one row of that width can take.
    static std::size_t RowBytesAtMost(int width);
    void Repaint(Shown& shown, std::string& out);

    // Taking the grid (screen_writer_take.cpp). The rows of the grid written
    // since the last update; all of them after a change of grid or size.
    void TakeRows(const ScreenBuffer& screen);
    // The grid's one move since the last update, when the rows it moved
    // were not written before it; null otherwise.
    const ScreenBuffer::RowMove* OnlyMove(const ScreenBuffer& screen) const;
    // Moves the copy of the grid as the grid moved, and takes the rows
    // written besides.
    void TakeMovedRows(const ScreenBuffer& screen, const ScreenBuffer::RowMove& move);
    // Whether the copy moves whole rows by their places for a move of the
    // area: most of each row moved.
    bool MovesByPlaces(const TRect& area) const { return 2 * area.Width() > width_; }

    // Scrolling (screen_writer_scroll.cpp). The terminal's scroll of the
    // moved rows, whole rows wide.
    std::optional<Scroll> ScrollOf(const ScreenBuffer::RowMove& move) const;
    // The attribute most erasable blanks of rows top..bottom of the grid
    // have; -1 when none has one.
    int MostCommonBlank(int top, int bottom) const;
    // Whether erasing in attributes a and b gives the same blanks.
    bool ErasesAlike(int a, int b) const;
    void EmitScroll(Shown& shown, const Scroll& scroll, std::string& out);
    // The rows to draw after the scroll: the changed ones beside it, and of
    // those it moved the ones it may not have put right.
    void RowsAfterScroll(const Scroll& scroll, const ScreenBuffer::RowMove* move);
    // The changed rows and the scroll's, in order.
    const std::vector<int>& WithRows(const Scroll& scroll);
    // Whether drawing the rows (and those of the block, when given) as they
    // stood when the journal began would write more than count cells, a
    // byte each at least.
    bool GlyphsMoreThan(const ShownJournal& before, const std::vector<int>& rows,
                        const Scroll* block, std::size_t count) const;

    // Drawing (screen_writer_draw.cpp). False when it gave up because out
    // grew longer than limit. With `besideOnly`, the rows RowsAfterScroll
    // marked are drawn only beside the move's columns.
    bool DrawRows(Shown& shown, const std::vector<int>& rows, std::string& out,
                  std::size_t limit = std::string::npos, bool besideOnly = false);
    // Columns from..to - 1 of row y; the whole row when to is -1.
    void DrawRowChanges(Shown& shown, int y, std::string& out, int from = 0, int to = -1);
    // The rows' hashes and unknown marks after drawing (by DrawRows with the
    // same `besideOnly`).
    void RehashRows(Shown& shown, const std::vector<int>& rows, bool besideOnly = false);
    void MoveCursor(Shown& shown, int x, int y, std::string& out);
    void SetAttributes(Shown& shown, std::uint8_t attr, std::string& out);
    void Put(Shown& shown, PackedCell cell, std::string& out);

    CodeCache codes_;
    ScrollFinder finder_;
    std::array<std::string, 256> glyphs_; // UTF-8 of each code page 437 byte
    bool valid_ = false;
    int width_ = 0;
    int height_ = 0;
    PackedGrid next_;              // the grid being sent
    std::uint64_t takenStamp_ = 0; // the grid's stamp and moves when last taken
    std::uint64_t takenMoves_ = 0;
    std::uint64_t gridId_ = 0;          // the grid the rows were taken from
    std::vector<std::uint64_t> stamps_; // its rows' stamps when taken
    Shown shown_;
    // Working lists, kept to spare allocations: the rows written since the
    // last update, those of them the terminal does not show yet, and the
    // rows an update draws (after a scroll, and as they stand).
    std::vector<int> taken_, changed_, drawn_, standing_;
    // Per row, after a move of the grid: what the terminal's scroll of the
    // move does not bring that the grid wants.
    enum ScrollMiss : std::uint8_t {
        kNothing, // the row is right once scrolled
        kWhole,   // the row was written, or came in
        kBeside,  // only cells beside the move's columns differ
    };
    std::vector<std::uint8_t> scrollMisses_;
    // The move's columns, and per row whether the drawing after the scroll
    // looks only beside them (kBeside, and the row was right before).
    int moveLeft_ = 0, moveRight_ = 0;
    std::vector<std::uint8_t> besideOnly_;
    // The terminal's screen before the scroll and after it, while the two
    // ways of an update are weighed; journal_ is the one kept while drawing.
    ShownJournal unscrolled_, scrolled_;
    ShownJournal* journal_ = nullptr;
    std::string repaint_; // what a repaint sends, a piece at a time
    // An update's bytes, and those of its way by scrolling while both are
    // weighed: kept, so that a key's update takes no memory.
    std::string changes_, scrolledOut_;
};

} // namespace ui
