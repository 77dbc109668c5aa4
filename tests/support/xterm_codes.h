// The screen writer's codes for xterm, as the writer's tests give them.
#pragma once

#include <cstdint>
#include <string>

#include "ui/driver/screen_writer.h"

namespace ui {

// xterm's sequences; colours as 256-colour indices, so that the emulator
// reports each attribute's own numbers.
inline TerminalCodes XtermCodes(bool backColourErase = true) {
    TerminalCodes codes;
    auto number = [](int n) { return std::to_string(n); };
    codes.moveTo = [=](int x, int y) {
        return "\033[" + number(y + 1) + ";" + number(x + 1) + "H";
    };
    codes.moveRight = [=](int n) { return "\033[" + number(n) + "C"; };
    codes.moveDown = [=](int n) { return "\033[" + number(n) + "B"; };
    codes.wrapKeepsColumn = true;
    codes.setRegion = [=](int top, int bottom) {
        return "\033[" + number(top + 1) + ";" + number(bottom + 1) + "r";
    };
    codes.resetRegion = [](int) { return std::string("\033[r"); };
    codes.scrollUp = [=](int n, int, int) { return "\033[" + number(n) + "S"; };
    codes.scrollDown = [=](int n, int, int) { return "\033[" + number(n) + "T"; };
    codes.attributes = [=](int, std::uint8_t to) {
        return "\033[0;38;5;" + number(to & 15) + ";48;5;" + number((to >> 4) & 7) + "m";
    };
    codes.resetAttributes = "\033[m";
    codes.clearScreen = "\033[H\033[2J";
    codes.eraseToEndOfLine = "\033[K";
    codes.eraseCharacters = [=](int n) { return "\033[" + number(n) + "X"; };
    codes.backColourErase = backColourErase;
    codes.lastCellSafe = true;
    return codes;
}

} // namespace ui
