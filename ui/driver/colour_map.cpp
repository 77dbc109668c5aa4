#include "ui/driver/colour_map.h"

namespace ui {
namespace {

constexpr int kBackgroundColours = 8;

int ColoursOf(ColourDepth depth) {
    return depth == ColourDepth::Sixteen ? 16 : 8;
}

// How light a PC colour (0-7) looks, by the weights of its green, red and
// blue bits.
int Lightness(int pcColour) {
    return ((pcColour & 2) ? 59 : 0) + ((pcColour & 4) ? 30 : 0) + ((pcColour & 1) ? 11 : 0);
}

TerminalLook MonochromeLook(int pcForeground, int pcBackground) {
    const int base = pcForeground & 7;
    const bool bright = (pcForeground & 8) != 0;
    TerminalLook look;
    look.bold = bright;
    look.reverse = Lightness(pcBackground) > Lightness(base);
    look.underline = base == 1 && !look.reverse;
    // Same colour on same colour shows no glyph.
    look.blank = base == pcBackground && !bright;
    return look;
}

} // namespace

ColourDepth ChooseColourDepth(int colours, int combinations) {
    if (colours >= 16 && combinations > 16 * kBackgroundColours) return ColourDepth::Sixteen;
    // With 64 combinations all but the last of the 8 x 8 show.
    if (colours >= 8 && combinations >= 8 * kBackgroundColours) return ColourDepth::Eight;
    return ColourDepth::Monochrome;
}

int PcToAnsiColour(int pcColour) {
    const int low = pcColour & 7;
    // Bit 0 (blue on the PC) and bit 2 (red) trade places; green stays.
    const int swapped = ((low & 1) << 2) | (low & 2) | ((low & 4) >> 2);
    return swapped | (pcColour & 8);
}

int CombinationNumber(int foreground, int background, ColourDepth depth) {
    return background * ColoursOf(depth) + foreground + 1;
}

TerminalLook LookOf(std::uint8_t attr, ColourDepth depth, int combinations) {
    const int pcForeground = attr & 0x0F;
    const int pcBackground = (attr >> 4) & 0x07;
    const bool bright = (pcForeground & 8) != 0;
    TerminalLook look;
    if (depth == ColourDepth::Monochrome) return MonochromeLook(pcForeground, pcBackground);
    look.background = PcToAnsiColour(pcBackground);
    if (depth == ColourDepth::Sixteen) {
        look.foreground = PcToAnsiColour(pcForeground);
    } else {
        look.foreground = PcToAnsiColour(pcForeground & 7);
        look.bold = bright;
    }
    look.combination = CombinationNumber(look.foreground, look.background, depth);
    if (look.combination >= combinations) {
        // Only the last combination can miss out (light gray on light gray
        // with 64 combinations): show a blank on that background instead.
        look.foreground = look.background == 0 ? 7 : 0;
        look.combination = CombinationNumber(look.foreground, look.background, depth);
        look.blank = true;
        look.bold = false;
    }
    return look;
}

} // namespace ui
