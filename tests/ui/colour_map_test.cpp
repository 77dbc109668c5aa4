#include "ui/driver/colour_map.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <utility>

namespace ui {
namespace {

TEST(ColourMapTest, PcColoursBecomeTheirAnsiNumbers) {
    struct Case {
        int pc;
        int ansi;
        const char* name;
    };
    const Case cases[] = {
        {0, 0, "black"},         {1, 4, "blue"},
        {2, 2, "green"},         {3, 6, "cyan"},
        {4, 1, "red"},           {5, 5, "magenta"},
        {6, 3, "brown"},         {7, 7, "light gray"},
        {8, 8, "dark gray"},     {9, 12, "light blue"},
        {10, 10, "light green"}, {11, 14, "light cyan"},
        {12, 9, "light red"},    {13, 13, "light magenta"},
        {14, 11, "yellow"},      {15, 15, "white"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PcToAnsiColour(c.pc), c.ansi) << c.name;
}

TEST(ColourMapTest, DepthFollowsColoursAndCombinations) {
    EXPECT_EQ(ChooseColourDepth(256, 65536), ColourDepth::Sixteen);
    EXPECT_EQ(ChooseColourDepth(16, 256), ColourDepth::Sixteen);
    EXPECT_EQ(ChooseColourDepth(8, 64), ColourDepth::Eight);
    // Sixteen colours but too few combinations for 16 x 8.
    EXPECT_EQ(ChooseColourDepth(16, 64), ColourDepth::Eight);
    EXPECT_EQ(ChooseColourDepth(-1, -1), ColourDepth::Monochrome);
    EXPECT_EQ(ChooseColourDepth(8, 8), ColourDepth::Monochrome);
}

TEST(ColourMapTest, SixteenColoursKeepBrightForegroundsAsColours) {
    struct Case {
        std::uint8_t attr;
        int foreground;
        int background;
    };
    const Case cases[] = {
        {0x09, 12, 0}, // light blue on black: the desktop
        {0x0E, 11, 0}, // yellow on black
        {0x12, 2, 4},  // green on blue
        {0x10, 0, 4},  // black on blue
        {0x4F, 15, 1}, // white on red
        {0x36, 3, 6},  // brown on cyan
        {0x08, 8, 0},  // dark gray
    };
    for (const Case& c : cases) {
        const TerminalLook look = LookOf(c.attr, ColourDepth::Sixteen, 65536);
        EXPECT_EQ(look.foreground, c.foreground) << int(c.attr);
        EXPECT_EQ(look.background, c.background) << int(c.attr);
        EXPECT_FALSE(look.bold) << int(c.attr);
        EXPECT_FALSE(look.blank) << int(c.attr);
    }
}

TEST(ColourMapTest, EightColoursShowBrightForegroundsBold) {
    const TerminalLook yellow = LookOf(0x0E, ColourDepth::Eight, 64);
    EXPECT_EQ(yellow.foreground, 3);
    EXPECT_TRUE(yellow.bold);
    const TerminalLook brown = LookOf(0x06, ColourDepth::Eight, 64);
    EXPECT_EQ(brown.foreground, 3);
    EXPECT_FALSE(brown.bold);
    const TerminalLook darkGray = LookOf(0x08, ColourDepth::Eight, 64);
    EXPECT_EQ(darkGray.foreground, 0);
    EXPECT_EQ(darkGray.background, 0);
    EXPECT_TRUE(darkGray.bold);
    EXPECT_FALSE(darkGray.blank);
}

TEST(ColourMapTest, BlinkBitChangesNothing) {
    for (const ColourDepth depth :
         {ColourDepth::Monochrome, ColourDepth::Eight, ColourDepth::Sixteen}) {
        const TerminalLook plain = LookOf(0x1E, depth, 64);
        const TerminalLook blinking = LookOf(0x9E, depth, 64);
        EXPECT_EQ(plain.combination, blinking.combination);
        EXPECT_EQ(plain.foreground, blinking.foreground);
        EXPECT_EQ(plain.background, blinking.background);
        EXPECT_EQ(plain.bold, blinking.bold);
    }
}

// Every attribute must land on a combination that exists, and different
// colours on different combinations; 0 (the terminal's default colours) is
// never used.
TEST(ColourMapTest, CombinationsAreDistinctAndWithinTheTerminalsRange) {
    struct Case {
        ColourDepth depth;
        int combinations;
        std::size_t blanks; // attributes that get no combination of their own
    };
    for (const Case c : {Case{ColourDepth::Sixteen, 129, 0}, Case{ColourDepth::Eight, 64, 2},
                         Case{ColourDepth::Eight, 65, 0}}) {
        std::set<std::pair<int, int>> colours;
        std::set<int> numbers;
        std::size_t blanks = 0;
        for (int attr = 0; attr < 0x80; ++attr) {
            const TerminalLook look =
                LookOf(static_cast<std::uint8_t>(attr), c.depth, c.combinations);
            EXPECT_GE(look.combination, 1) << attr;
            EXPECT_LT(look.combination, c.combinations) << attr;
            if (look.blank) {
                ++blanks;
                continue;
            }
            if (colours.insert({look.foreground, look.background}).second) {
                EXPECT_TRUE(numbers.insert(look.combination).second)
                    << "combination shared, attribute " << attr;
            }
        }
        EXPECT_EQ(blanks, c.blanks) << c.combinations;
    }
}

TEST(ColourMapTest, TheCombinationBeyondTheTerminalsCountIsABlankOnItsBackground) {
    // Light gray on light gray, and white on light gray (bold light gray).
    for (const std::uint8_t attr : {std::uint8_t{0x77}, std::uint8_t{0x7F}}) {
        const TerminalLook look = LookOf(attr, ColourDepth::Eight, 64);
        EXPECT_TRUE(look.blank);
        EXPECT_EQ(look.background, 7);
        EXPECT_NE(look.foreground, 7);
    }
}

// Without colours an attribute shows as on the PC's monochrome display.
TEST(ColourMapTest, MonochromeShowsAsThePcsMonochromeDisplay) {
    struct Case {
        std::uint8_t attr;
        bool bold, underline, reverse, blank;
        const char* name;
    };
    const Case cases[] = {
        {0x07, false, false, false, false, "light gray on black"},
        {0x0F, true, false, false, false, "white on black"},
        {0x0A, true, false, false, false, "light green: a menu entry"},
        {0x09, true, true, false, false, "light blue: the selected menu entry"},
        {0x01, false, true, false, false, "blue"},
        {0x70, false, false, true, false, "black on light gray"},
        {0x10, false, false, true, false, "black on blue: selected input text"},
        {0x12, false, false, false, false, "green on blue: input text"},
        {0x1F, true, false, false, false, "white on blue"},
        {0x00, false, false, false, true, "black on black"},
    };
    for (const Case& c : cases) {
        const TerminalLook look = LookOf(c.attr, ColourDepth::Monochrome, 0);
        EXPECT_EQ(look.bold, c.bold) << c.name;
        EXPECT_EQ(look.underline, c.underline) << c.name;
        EXPECT_EQ(look.reverse, c.reverse) << c.name;
        EXPECT_EQ(look.blank, c.blank) << c.name;
        EXPECT_EQ(look.combination, 0) << c.name;
    }
}

// What a person must tell apart keeps apart on every terminal: the
// application's plain and selected attributes differ in their look.
TEST(ColourMapTest, SelectionsStandOutAtEveryDepth) {
    struct PlainAndSelected {
        std::uint8_t plain, selected;
        const char* name;
    };
    const PlainAndSelected shown[] = {
        {0x0A, 0x09, "menu entry"},
        {0x12, 0x10, "input line text"},
        {0x0F, 0x09, "scroller text"},
    };
    auto key = [](const TerminalLook& l) {
        return std::tuple(l.combination, l.foreground, l.background, l.bold, l.reverse, l.underline,
                          l.blank);
    };
    for (const auto& [depth, n] :
         {std::pair{ColourDepth::Monochrome, 0}, std::pair{ColourDepth::Eight, 64},
          std::pair{ColourDepth::Sixteen, 65536}})
        for (const PlainAndSelected& p : shown)
            EXPECT_NE(key(LookOf(p.plain, depth, n)), key(LookOf(p.selected, depth, n)))
                << p.name << " at depth " << static_cast<int>(depth);
}

} // namespace
} // namespace ui
