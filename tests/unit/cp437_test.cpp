// Code page 437 at the terminal's edge, and the length-prefixed strings that
// hold it inside.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "base/cp437.h"
#include "base/pstring.h"

namespace {

using namespace base;

TEST(Cp437, EveryByteWithAGlyphRoundTrips) {
    for (int b = 1; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        const auto back = base::cp437::FromUnicode(base::cp437::ToUnicode(byte));
        ASSERT_TRUE(back.has_value()) << b;
        EXPECT_EQ(*back, byte) << b;
        const std::string one(1, static_cast<char>(byte));
        EXPECT_EQ(base::cp437::FromUtf8(base::cp437::ToUtf8(one)), one) << b;
    }
    // Byte 0 shows as a blank.
    EXPECT_EQ(base::cp437::ToUnicode(0), U' ');
}

TEST(Cp437, NoByteReachesTheTerminalAsAControlCharacter) {
    for (int b = 0; b < 256; ++b) {
        const char32_t cp = base::cp437::ToUnicode(static_cast<std::uint8_t>(b));
        EXPECT_TRUE(cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0)) << b;
    }
}

TEST(Cp437, GlyphsPeopleKnow) {
    struct Case {
        std::uint8_t byte;
        const char* utf8;
    };
    for (const Case c :
         {Case{0xB2, "▓"}, Case{0xB0, "░"}, Case{0xC9, "╔"}, Case{0xC4, "─"}, Case{0x84, "ä"},
          Case{0x94, "ö"}, Case{0x81, "ü"}, Case{0xE1, "ß"}, Case{0x8E, "Ä"}, Case{0x99, "Ö"},
          Case{0x9A, "Ü"}, Case{0x01, "☺"}, Case{0x03, "♥"}, Case{0x0A, "◙"}, Case{0x0D, "♪"},
          Case{0x1B, "←"}, Case{0x7F, "⌂"}, Case{0xFE, "■"}, Case{0x10, "►"}, Case{0x11, "◄"}})
        EXPECT_EQ(base::cp437::ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8)
            << int(c.byte);
}

TEST(Cp437, TypedTextKeepsWhatCodePage437HasAndDropsTheRest) {
    EXPECT_EQ(base::cp437::FromUtf8("Weiß"), "Wei\xE1");
    EXPECT_EQ(base::cp437::FromUtf8("Ärger über Öl"), "\x8Erger \x81"
                                                      "ber \x99l");
    EXPECT_EQ(base::cp437::FromUtf8("a😀b€c"), "abc");         // no code page 437 form
    EXPECT_EQ(base::cp437::FromUtf8("a\xC3"), "a");           // cut sequence
    EXPECT_EQ(base::cp437::FromUtf8("a\x80z\xFF"), "az");     // stray bytes
    EXPECT_EQ(base::cp437::FromUtf8("\xE2\x96"), "");         // cut three-byte sequence
    EXPECT_EQ(base::cp437::FromUtf8("tab\there"), "tabhere"); // controls are keys, not text
}

TEST(PString, AssigningCutsToTheCapacityAndTheImageIsLengthThenZeros) {
    base::PString<6> s("Sf3xyzzz");
    EXPECT_EQ(s.View(), "Sf3xyz");
    s = "e4";
    std::array<std::uint8_t, 7> image{};
    image.fill(0xAA);
    s.WriteTo(image);
    EXPECT_EQ(image, (std::array<std::uint8_t, 7>{2, 'e', '4', 0, 0, 0, 0}));
}

TEST(PString, ReadingAnImageCutsAnOverlongLengthByte) {
    const std::array<std::uint8_t, 5> image{200, 'a', 'b', 'c', 'd'};
    base::PString<4> s;
    s.ReadFrom(image);
    EXPECT_EQ(s.View(), "abcd");
    EXPECT_EQ(base::JoinCut255(std::string(200, 'x'), std::string(100, 'y')).size(), 255u);
}

} // namespace
