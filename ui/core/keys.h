// Key codes of key-down events. A plain typed character has key code 0 and
// its code page 437 byte as character code.
#pragma once

#include <cstdint>

namespace ui {

enum KeyCode : std::uint16_t {
    kbNoKey = 0,
    kbEnter = 0x0100,
    kbEsc,
    kbTab,
    kbShiftTab,
    kbBack,
    kbUp,
    kbDown,
    kbLeft,
    kbRight,
    kbHome,
    kbEnd,
    kbPgUp,
    kbPgDn,
    kbIns,
    kbDel,
    kbCtrlLeft,
    kbCtrlRight,
    kbCtrlHome,
    kbCtrlEnd,
    kbCtrlPgUp,
    kbCtrlPgDn,
    kbCtrlEnter,

    kbF1 = 0x0140, // kbF1 + n - 1 is function key n, up to 12
    kbF10 = kbF1 + 9,
    kbF12 = kbF1 + 11,

    kbAltA = 0x0200, // kbAltA + n for the n-th letter
    kbAltZ = kbAltA + 25,
    kbAlt0 = 0x0220, // kbAlt0 + digit
    kbAlt9 = kbAlt0 + 9,
    kbAltX = kbAltA + ('x' - 'a'),

    kbCtrlA = 0x0240, // kbCtrlA + n for Ctrl and the n-th letter
    kbCtrlZ = kbCtrlA + 25,
};

constexpr std::uint16_t AltLetterCode(char letter) {
    const char lower =
        (letter >= 'A' && letter <= 'Z') ? static_cast<char>(letter - 'A' + 'a') : letter;
    if (lower >= 'a' && lower <= 'z') return static_cast<std::uint16_t>(kbAltA + (lower - 'a'));
    if (lower >= '0' && lower <= '9') return static_cast<std::uint16_t>(kbAlt0 + (lower - '0'));
    return kbNoKey;
}

// The key code of Ctrl and a letter ('a' to 'z').
constexpr std::uint16_t CtrlLetterCode(char letter) {
    return static_cast<std::uint16_t>(kbCtrlA + (letter - 'a'));
}

// The letter or digit of an Alt code, or 0.
constexpr char AltCodeLetter(std::uint16_t code) {
    if (code >= kbAltA && code <= kbAltZ) return static_cast<char>('a' + (code - kbAltA));
    if (code >= kbAlt0 && code <= kbAlt9) return static_cast<char>('0' + (code - kbAlt0));
    return 0;
}

} // namespace ui
