// How a PC attribute byte shows on a terminal. The PC numbers its colours
// blue-green-cyan-red (1, 2, 3, 4), ANSI terminals red-green-yellow-blue: the
// red and blue bits swap places. Pure functions, so they are tested without
// a terminal.
#pragma once

#include <cstdint>

namespace ui {

// What a terminal offers for colour.
enum class ColourDepth {
    Monochrome, // no colours: shown as the PC's monochrome display showed them
    Eight,      // eight colours: bright foregrounds show as bold
    Sixteen,    // sixteen foreground colours (16- and 256-colour terminals)
};

// The depth to use for a terminal with this many colours and this many
// foreground-background combinations of them.
ColourDepth ChooseColourDepth(int colours, int combinations);

// The ANSI colour number (0-15) of a PC colour number (0-15).
int PcToAnsiColour(int pcColour);

// The look of one attribute on the terminal.
struct TerminalLook {
    int combination = 0; // its number; 0 on a monochrome terminal
    int foreground = 7;  // its ANSI colours
    int background = 0;
    bool bold = false;
    bool reverse = false;
    bool underline = false;
    // The attribute has no combination of its own; the glyph would not show
    // in it anyway (same colour on same colour), so a blank is drawn instead.
    bool blank = false;
};

// The number of the combination of an ANSI foreground and background.
// Combinations count from 1 (0 is the terminal's default colours, which need
// not be white on black).
int CombinationNumber(int foreground, int background, ColourDepth depth);

// How attribute `attr` shows; `combinations` is the number of colour
// combinations the terminal shows. Bit 7 (blink) is set by no palette entry
// and is ignored.
// Without colours it shows as on the PC's monochrome display: the bright bit
// bold, a blue foreground underlined, and dark on a lighter background (black
// on light gray, black on blue) in reverse video, so that a selection still
// stands out from what is around it.
TerminalLook LookOf(std::uint8_t attr, ColourDepth depth, int combinations);

} // namespace ui
