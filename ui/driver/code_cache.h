// The terminal's codes for cursor moves, erases and colours, each filled in
// once and remembered: filling in a terminfo string is slow, and the same
// few moves and colours come back on every update.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui/driver/terminal_codes.h"

namespace ui {

class CodeCache {
  public:
    explicit CodeCache(TerminalCodes codes);

    const TerminalCodes& Codes() const { return codes_; }
    // The length of the shortest cursor move: the top left corner, or one
    // column to the right.
    std::size_t ShortestMove() const { return shortestMove_; }

    // The codes of TerminalCodes' functions of the same names. A code that
    // cannot be remembered for want of memory is made each time.
    const std::string& MoveTo(int x, int y);
    const std::string& MoveRight(int n);
    const std::string& MoveDown(int n);
    const std::string& EraseCharacters(int n);
    const std::string& Attributes(int from, std::uint8_t to);
    const std::string& SetRegion(int top, int bottom);
    const std::string& ScrollUp(int n, int top, int bottom);
    const std::string& ScrollDown(int n, int top, int bottom);

  private:
    using Made = std::unordered_map<std::uint64_t, std::string>;
    template <typename Make>
    const std::string& Remembered(Made& made, std::uint64_t key, Make make);
    // The codes of one count, by the count: a look-up is an index, and a
    // code short enough for the string itself takes no memory of its own.
    // Empty where not made yet.
    using ByCount = std::vector<std::string>;
    template <typename Make> const std::string& Remembered(ByCount& made, int n, Make make);
    template <typename Make> const std::string& Unremembered(Make make);

    TerminalCodes codes_;
    std::size_t shortestMove_ = 0;
    Made moves_, attributes_, regions_, scrolls_;
    ByCount rights_, downs_, erases_;
    std::string made_; // a code of numbers too large to remember
    // The codes made while there is no memory to remember them: a few may
    // be in use at once.
    std::array<std::string, 4> unremembered_;
    std::size_t nextUnremembered_ = 0;
};

} // namespace ui
