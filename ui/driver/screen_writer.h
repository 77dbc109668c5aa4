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
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/core/screen_buffer.h"
#include "ui/driver/shown_screen.h"

namespace ui {

struct TerminalCodes {
    // Cursor to column x, row y (from 0).
    std::function<std::string(int x, int y)> moveTo;
    // Cursor n columns to the right in its row; empty when the terminal has
    // no such move.
    std::function<std::string(int n)> moveRight;
    // Cursor n rows down in its column; empty when missing.
    std::function<std::string(int n)> moveDown;
    // Limits scrolling to rows top..bottom; the cursor may go anywhere
    // afterwards. Empty when the terminal cannot scroll a part of the screen.
    std::function<std::string(int top, int bottom)> setRegion;
    // Scrolling back to the whole screen of the given height.
    std::function<std::string(int height)> resetRegion;
    // Moves rows top..bottom (the region just set) up or down by n rows; the
    // rows that come in are erased. Empty when missing.
    std::function<std::string(int n, int top, int bottom)> scrollUp;
    std::function<std::string(int n, int top, int bottom)> scrollDown;
    // The attributes for `to`, coming from `from` (-1: not known).
    std::function<std::string(int from, std::uint8_t to)> attributes;
    // Every attribute off, the terminal's default colours.
    std::string resetAttributes;
    // Erases the whole screen; the cursor goes to the top left.
    std::string clearScreen;
    // Erases n cells from the cursor on, leaving the cursor; may be empty.
    std::function<std::string(int n)> eraseCharacters;
    // Erases from the cursor to the end of its row; may be empty.
    std::string eraseToEndOfLine;
    // Erasing fills with the current background colour.
    bool backColourErase = false;
    // Writing the bottom right cell does not scroll the screen.
    bool lastCellSafe = false;
    // After a write into the last column the cursor stays there until the
    // next character (xterm's pending wrap), so it can move down from there.
    bool wrapKeepsColumn = false;
    // Attributes whose cells show a blank whatever their character.
    std::array<bool, 256> blankAttribute{};
    // Attributes whose blanks erasing cannot draw (underlined, reversed).
    std::array<bool, 256> notErasable{};
    // What erasing in each attribute shows: attributes of the same value
    // other than 0 erase to the same blanks (their background); 0 is not
    // known, and only the same attribute erases alike.
    std::array<std::uint8_t, 256> eraseLook{};
};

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
    // A block of rows that moved: rows top..bottom scroll by n, up or down.
    struct Scroll {
        int n = 0;
        bool up = true;
        int top = 0;
        int bottom = 0;
    };
    static constexpr std::uint32_t kUnknown = ShownScreen::kUnknown;

    // Update's work; it may throw when memory runs out.
    void Changes(const ScreenBuffer& screen, int width, int height, const Sender& send);
    // The most bytes drawing one row of that width can take.
    static std::size_t RowBytesAtMost(int width);
    // Takes the rows of the grid written since the last update; all of them
    // after a change of grid or size.
    void TakeRows(const ScreenBuffer& screen);
    // The grid's one move since the last update, when the rows it moved
    // were not written before it; null otherwise.
    const ScreenBuffer::RowMove* OnlyMove(const ScreenBuffer& screen) const;
    // Moves the copy of the grid as the grid moved, and takes the rows
    // written besides.
    void TakeMovedRows(const ScreenBuffer& screen, const ScreenBuffer::RowMove& move);
    // The terminal's scroll of the moved rows, whole rows wide.
    std::optional<Scroll> ScrollOf(const ScreenBuffer::RowMove& move) const;
    std::uint64_t NextHash(int y) const;
    std::uint64_t ShownHash(const Shown& shown, int y) const;
    void Repaint(Shown& shown, std::string& out);
    // The attribute most erasable blanks of rows top..bottom of the grid
    // have; -1 when none has one.
    int MostCommonBlank(int top, int bottom) const;
    // Whether erasing in attributes a and b gives the same blanks.
    bool ErasesAlike(int a, int b) const;
    // The block of rows that moved on the terminal: every changed row votes
    // for the distance at which it stood before, and rows beside the block
    // that moved with it but for a few cells join it.
    std::optional<Scroll> FindScroll(const Shown& shown) const;
    std::optional<Scroll> Vote(const Shown& shown) const;
    void Widen(const Shown& shown, int best, int& lo, int& hi) const;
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
    // False when it gave up because out grew longer than limit.
    bool DrawRows(Shown& shown, const std::vector<int>& rows, std::string& out,
                  std::size_t limit = std::string::npos);
    void DrawRowChanges(Shown& shown, int y, std::string& out);
    // The rows' hashes and unknown marks after drawing.
    void RehashRows(Shown& shown, const std::vector<int>& rows);
    void MoveCursor(Shown& shown, int x, int y, std::string& out);
    void SetAttributes(Shown& shown, std::uint8_t attr, std::string& out);
    void Put(Shown& shown, std::uint32_t cell, std::string& out);
    bool RowShown(const Shown& shown, int from, int y) const;
    // Row y of the grid being sent.
    std::uint32_t* NextRow(int y) {
        return next_.data() + static_cast<std::size_t>(nextAt_[static_cast<std::size_t>(y)]) *
                                  static_cast<std::size_t>(width_);
    }
    const std::uint32_t* NextRow(int y) const {
        return next_.data() + static_cast<std::size_t>(nextAt_[static_cast<std::size_t>(y)]) *
                                  static_cast<std::size_t>(width_);
    }
    std::uint32_t Next(int x, int y) const { return NextRow(y)[x]; }

    // The codes, each worked out once: filling in a terminfo string is slow,
    // and the same few moves and colours come back on every update.
    const std::string& MoveTo(int x, int y);
    const std::string& MoveRight(int n);
    const std::string& MoveDown(int n);
    const std::string& EraseCharacters(int n);
    const std::string& Attributes(int from, std::uint8_t to);
    using CodeCache = std::unordered_map<std::uint32_t, std::string>;
    template <typename Make>
    const std::string& Remembered(CodeCache& cache, std::uint32_t key, Make make);

    TerminalCodes codes_;
    std::array<std::string, 256> glyphs_; // UTF-8 of each code page 437 byte
    bool valid_ = false;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> next_;             // the grid being sent, in the same form
    std::vector<int> nextAt_;                     // where each of its rows lies in next_
    mutable std::vector<std::uint64_t> hashes_;   // each row's HashRow
    mutable std::vector<std::uint8_t> hashStale_; // worked out when needed
    // The length of the shortest cursor move: the top left corner, or one
    // column to the right.
    std::size_t shortestMove_ = 0;
    std::uint64_t takenStamp_ = 0; // the grid's stamp and moves when last taken
    std::uint64_t takenMoves_ = 0;
    std::uint64_t gridId_ = 0;          // the grid the rows were taken from
    std::vector<std::uint64_t> stamps_; // its rows' stamps when taken
    Shown shown_;
    CodeCache moves_, rights_, downs_, erases_, attributes_;
    // The codes worked out while there is no memory to remember them: a
    // few may be in use at once.
    std::array<std::string, 4> unremembered_;
    std::size_t nextUnremembered_ = 0;
    std::string repaint_; // what a repaint sends, a piece at a time
    // Working lists, kept to spare allocations: the rows written since the
    // last update, those of them the terminal does not show yet, and the
    // rows an update draws.
    std::vector<int> taken_, changed_, drawn_, standing_;
    // Per row: written since the last update besides a move of the grid.
    // Per row: the grid wants there more than the terminal's scroll of the
    // grid's move brings (the row was written, came in, or the cells beside
    // the move differ).
    std::vector<std::uint8_t> scrollMisses_;
    // The terminal's screen before the scroll and after it, while the two
    // ways of an update are weighed; journal_ is the one kept while drawing.
    ShownJournal unscrolled_, scrolled_;
    ShownJournal* journal_ = nullptr;
    mutable std::vector<int> votes_, first_, last_;
    mutable std::vector<std::pair<std::uint64_t, int>> shownByHash_;
};

} // namespace ui
