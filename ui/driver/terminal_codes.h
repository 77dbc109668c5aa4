// The terminal's control sequences as the screen writer uses them, filled in
// from the terminal's description (or written out for a test).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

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

} // namespace ui
