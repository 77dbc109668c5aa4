#include "ui/driver/input_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ui/core/keys.h"

namespace ui {
namespace {

constexpr std::uint8_t kNone = 0;
constexpr std::uint8_t kShift = kbShiftMask;
constexpr std::uint8_t kCtrl = kbCtrlMask;
constexpr std::uint8_t kAlt = kbAltMask;

std::uint16_t F(int n) {
    return static_cast<std::uint16_t>(kbF1 + n - 1);
}
std::uint16_t Ctrl(char letter) {
    return static_cast<std::uint16_t>(kbCtrlA + (letter - 'A'));
}

std::vector<TEvent> TakeAll(InputDecoder& decoder) {
    std::vector<TEvent> events;
    while (std::optional<TEvent> event = decoder.Take())
        events.push_back(*event);
    return events;
}

// Feeds everything at once and lets every deadline pass.
std::vector<TEvent> Decode(std::string_view bytes) {
    InputDecoder decoder;
    decoder.Feed(bytes, 0);
    decoder.CheckTimeout(10'000);
    return TakeAll(decoder);
}

std::string Describe(const TEvent& e) {
    char text[96];
    if (e.what == evKeyDown)
        std::snprintf(text, sizeof text, "key code=%04x char=%02x shift=%x", e.keyDown.keyCode,
                      e.keyDown.charCode, e.keyDown.shift);
    else
        std::snprintf(text, sizeof text, "what=%04x x=%d y=%d buttons=%x double=%d wheel=%d",
                      e.what, e.mouse.where.x, e.mouse.where.y, e.mouse.buttons,
                      e.mouse.doubleClick ? 1 : 0, e.mouse.wheel);
    return text;
}

std::string Printable(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0x1B) {
            out += "ESC ";
        } else if (b < 0x20 || b >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x ", b);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

struct KeyCase {
    std::string bytes;
    std::uint16_t code;
    std::uint8_t ch;
    std::uint8_t shift;
};

void ExpectKeys(const std::vector<KeyCase>& cases) {
    for (const KeyCase& c : cases) {
        const std::vector<TEvent> events = Decode(c.bytes);
        const TEvent expected = TEvent::Key(c.code, c.ch, c.shift);
        ASSERT_EQ(events.size(), 1u) << Printable(c.bytes);
        EXPECT_EQ(Describe(events[0]), Describe(expected)) << Printable(c.bytes);
    }
}

TEST(InputDecoderTest, SingleBytes) {
    ExpectKeys({
        {"a", kbNoKey, 'a', kNone},
        {"Z", kbNoKey, 'Z', kNone},
        {" ", kbNoKey, ' ', kNone},
        {"~", kbNoKey, '~', kNone},
        {"\r", kbEnter, 0, kNone},
        {"\t", kbTab, 0, kNone},
        {"\x7f", kbBack, 0, kNone},
        {"\x08", kbBack, 0, kNone},
        // Control characters are keys, never signals.
        {"\x03", Ctrl('C'), 0, kCtrl},
        {"\x01", Ctrl('A'), 0, kCtrl},
        {"\x1a", Ctrl('Z'), 0, kCtrl},
        {"\x0a", Ctrl('J'), 0, kCtrl},
        {"\x1c", kbNoKey, 0x1C, kCtrl},
    });
}

TEST(InputDecoderTest, AltIsTheEscapePrefix) {
    ExpectKeys({
        {"\x1b"
         "e",
         AltLetterCode('e'), 0, kAlt},
        {"\x1b"
         "E",
         AltLetterCode('e'), 0, kAlt | kShift},
        {"\x1bx", kbAltX, 0, kAlt},
        {"\x1b"
         "3",
         static_cast<std::uint16_t>(kbAlt0 + 3), 0, kAlt},
        {"\x1b"
         "0",
         kbAlt0, 0, kAlt},
        {"\x1b\xc3\xa4", kbNoKey, 0x84, kAlt}, // Alt+ä
        {"\x1b-", kbNoKey, '-', kAlt},
        {"\x1b\x7f", kbBack, 0, kAlt},
        {"\x1b\r", kbEnter, 0, kAlt},
        {"\x1b\x1b[A", kbUp, 0, kAlt},
        {"\x1b\x1b", kbEsc, 0, kAlt},
    });
}

TEST(InputDecoderTest, CursorKeysInBothModes) {
    ExpectKeys({
        {"\x1b[A", kbUp, 0, kNone},        {"\x1bOA", kbUp, 0, kNone},
        {"\x1b[B", kbDown, 0, kNone},      {"\x1bOB", kbDown, 0, kNone},
        {"\x1b[C", kbRight, 0, kNone},     {"\x1bOC", kbRight, 0, kNone},
        {"\x1b[D", kbLeft, 0, kNone},      {"\x1bOD", kbLeft, 0, kNone},
        {"\x1b[H", kbHome, 0, kNone},      {"\x1bOH", kbHome, 0, kNone},
        {"\x1b[F", kbEnd, 0, kNone},       {"\x1bOF", kbEnd, 0, kNone},
        {"\x1b[1~", kbHome, 0, kNone},     {"\x1b[7~", kbHome, 0, kNone},
        {"\x1b[4~", kbEnd, 0, kNone},      {"\x1b[8~", kbEnd, 0, kNone},
        {"\x1b[2~", kbIns, 0, kNone},      {"\x1b[3~", kbDel, 0, kNone},
        {"\x1b[5~", kbPgUp, 0, kNone},     {"\x1b[6~", kbPgDn, 0, kNone},
        {"\x1b[Z", kbShiftTab, 0, kShift}, {"\x1bOM", kbEnter, 0, kNone},
        {"\x1bOp", kbNoKey, '0', kNone},
    });
}

TEST(InputDecoderTest, FunctionKeys) {
    ExpectKeys({
        {"\x1bOP", F(1), 0, kNone},
        {"\x1bOQ", F(2), 0, kNone},
        {"\x1bOR", F(3), 0, kNone},
        {"\x1bOS", F(4), 0, kNone},
        {"\x1b[11~", F(1), 0, kNone},
        {"\x1b[12~", F(2), 0, kNone},
        {"\x1b[13~", F(3), 0, kNone},
        {"\x1b[14~", F(4), 0, kNone},
        {"\x1b[15~", F(5), 0, kNone},
        {"\x1b[17~", F(6), 0, kNone},
        {"\x1b[18~", F(7), 0, kNone},
        {"\x1b[19~", F(8), 0, kNone},
        {"\x1b[20~", F(9), 0, kNone},
        {"\x1b[21~", F(10), 0, kNone},
        {"\x1b[23~", F(11), 0, kNone},
        {"\x1b[24~", F(12), 0, kNone},
        // The Linux console's F1 to F5.
        {"\x1b[[A", F(1), 0, kNone},
        {"\x1b[[B", F(2), 0, kNone},
        {"\x1b[[C", F(3), 0, kNone},
        {"\x1b[[D", F(4), 0, kNone},
        {"\x1b[[E", F(5), 0, kNone},
        {"\x1b[1;2P", F(1), 0, kShift},
        {"\x1b[24;5~", F(12), 0, kCtrl},
    });
}

TEST(InputDecoderTest, ModifiedKeys) {
    ExpectKeys({
        {"\x1b[1;5D", kbCtrlLeft, 0, kCtrl},
        {"\x1b[1;5C", kbCtrlRight, 0, kCtrl},
        {"\x1b[1;5H", kbCtrlHome, 0, kCtrl},
        {"\x1b[1;5F", kbCtrlEnd, 0, kCtrl},
        {"\x1b[5;5~", kbCtrlPgUp, 0, kCtrl},
        {"\x1b[6;5~", kbCtrlPgDn, 0, kCtrl},
        {"\x1b[1;5A", kbUp, 0, kCtrl},
        {"\x1b[1;2A", kbUp, 0, kShift},
        {"\x1b[1;2B", kbDown, 0, kShift},
        {"\x1b[1;2C", kbRight, 0, kShift},
        {"\x1b[1;2D", kbLeft, 0, kShift},
        {"\x1b[1;2H", kbHome, 0, kShift},
        {"\x1b[1;2F", kbEnd, 0, kShift},
        {"\x1b[1;6C", kbCtrlRight, 0, kCtrl | kShift},
        {"\x1b[1;3A", kbUp, 0, kAlt},
        {"\x1b[3;2~", kbDel, 0, kShift},
        {"\x1b[5D", kbCtrlLeft, 0, kCtrl}, // the modifier as the only parameter
        {"\x1bO5D", kbCtrlLeft, 0, kCtrl},
        // rxvt's own forms.
        {"\x1bOd", kbCtrlLeft, 0, kCtrl},
        {"\x1bOc", kbCtrlRight, 0, kCtrl},
        {"\x1bOa", kbUp, 0, kCtrl},
        {"\x1b[a", kbUp, 0, kShift},
        {"\x1b[d", kbLeft, 0, kShift},
        {"\x1b[5^", kbCtrlPgUp, 0, kCtrl},
        {"\x1b[6^", kbCtrlPgDn, 0, kCtrl},
        {"\x1b[7^", kbCtrlHome, 0, kCtrl},
        {"\x1b[8^", kbCtrlEnd, 0, kCtrl},
        {"\x1b[7$", kbHome, 0, kShift},
        {"\x1b[8$", kbEnd, 0, kShift},
    });
}

TEST(InputDecoderTest, TypedUtf8BecomesCodePage437) {
    ExpectKeys({
        {"\xc3\xa4", kbNoKey, 0x84, kNone},     // ä
        {"\xc3\xb6", kbNoKey, 0x94, kNone},     // ö
        {"\xc3\xbc", kbNoKey, 0x81, kNone},     // ü
        {"\xc3\x9f", kbNoKey, 0xE1, kNone},     // ß
        {"\xc3\x84", kbNoKey, 0x8E, kNone},     // Ä
        {"\xc3\x96", kbNoKey, 0x99, kNone},     // Ö
        {"\xc3\x9c", kbNoKey, 0x9A, kNone},     // Ü
        {"\xc3\xa9", kbNoKey, 0x82, kNone},     // é
        {"\xc2\xa3", kbNoKey, 0x9C, kNone},     // £
        {"\xe2\x96\x93", kbNoKey, 0xB2, kNone}, // ▓
        {"\xe2\x98\xba", kbNoKey, 0x01, kNone}, // ☺
    });
}

// Each of these must vanish without a trace: the 'x' after it is the only
// event, so no byte of it leaks out as a character.
TEST(InputDecoderTest, WhatHasNoMeaningHereIsDropped) {
    const std::string dropped[] = {
        "\xf0\x9f\x98\x80", // an emoji
        "\xe2\x82\xac",     // the euro sign
        "\xc2\x85",         // a C1 control
        "\xff",
        "\xc0\xaf",     // overlong
        "\xed\xa0\x80", // a surrogate
        "\x1b[?1;2c",   // a terminal's answer
        "\x1b[>0;276;0c",
        "\x1b[200~", // bracketed paste marks
        "\x1b[99~",
        "\x1b[1;5X",
        "\x1b[I", // focus in
        "\x1b[[F",
        "\x1bOz",
        "\x1b[<65;3;3m",  // a wheel "release"
        "\x1b[<66;3;3M",  // horizontal wheel
        "\x1b[<128;3;3M", // extra buttons
        std::string("\x00", 1),
    };
    for (const std::string& bytes : dropped) {
        const std::vector<TEvent> events = Decode(bytes + "x");
        ASSERT_EQ(events.size(), 1u) << Printable(bytes);
        EXPECT_EQ(Describe(events[0]), Describe(TEvent::Key(kbNoKey, 'x'))) << Printable(bytes);
    }
}

TEST(InputDecoderTest, MalformedUtf8KeepsTheBytesAfterIt) {
    const std::vector<TEvent> events = Decode("\xc3(\xe2\x96z");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].keyDown.charCode, '(');
    EXPECT_EQ(events[1].keyDown.charCode, 'z');
}

TEST(InputDecoderTest, SeveralKeysInOneRead) {
    const std::vector<TEvent> events = Decode("ab\x1b[A\x1bOB\xc3\xbc\r");
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].keyDown.charCode, 'a');
    EXPECT_EQ(events[1].keyDown.charCode, 'b');
    EXPECT_EQ(events[2].keyDown.keyCode, kbUp);
    EXPECT_EQ(events[3].keyDown.keyCode, kbDown);
    EXPECT_EQ(events[4].keyDown.charCode, 0x81);
    EXPECT_EQ(events[5].keyDown.keyCode, kbEnter);
}

TEST(InputDecoderTest, LoneEscapeBecomesEscOnlyAfterTheTimeout) {
    InputDecoder decoder;
    EXPECT_FALSE(decoder.Deadline());
    decoder.Feed("\x1b", 1000);
    EXPECT_FALSE(decoder.HasEvents());
    ASSERT_TRUE(decoder.Deadline());
    const std::int64_t deadline = *decoder.Deadline();
    EXPECT_EQ(deadline, 1000 + InputDecoder::kEscapeTimeoutMs);
    EXPECT_GE(InputDecoder::kEscapeTimeoutMs, 25);
    EXPECT_LE(InputDecoder::kEscapeTimeoutMs, 50);

    decoder.CheckTimeout(deadline - 1);
    EXPECT_FALSE(decoder.HasEvents());
    decoder.CheckTimeout(deadline);
    const std::vector<TEvent> events = TakeAll(decoder);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Describe(events[0]), Describe(TEvent::Key(kbEsc)));
    EXPECT_FALSE(decoder.Deadline());
}

TEST(InputDecoderTest, LetterWithinTheTimeoutMakesAltLetter) {
    InputDecoder decoder;
    decoder.Feed("\x1b", 1000);
    decoder.Feed("e", 1000 + InputDecoder::kEscapeTimeoutMs - 1);
    const std::vector<TEvent> events = TakeAll(decoder);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Describe(events[0]), Describe(TEvent::Key(AltLetterCode('e'), 0, kAlt)));
}

// The driver may come back with new bytes only after the deadline passed.
TEST(InputDecoderTest, LetterAfterTheTimeoutIsAKeyOfItsOwn) {
    InputDecoder decoder;
    decoder.Feed("\x1b", 1000);
    decoder.Feed("e", 1000 + InputDecoder::kEscapeTimeoutMs);
    const std::vector<TEvent> events = TakeAll(decoder);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(Describe(events[0]), Describe(TEvent::Key(kbEsc)));
    EXPECT_EQ(Describe(events[1]), Describe(TEvent::Key(kbNoKey, 'e')));
}

TEST(InputDecoderTest, TimedOutIntroducersAreAltKeys) {
    InputDecoder decoder;
    decoder.Feed("\x1bO", 0);
    decoder.CheckTimeout(1000);
    decoder.Feed("\x1b[", 2000);
    decoder.CheckTimeout(3000);
    const std::vector<TEvent> events = TakeAll(decoder);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(Describe(events[0]), Describe(TEvent::Key(AltLetterCode('o'), 0, kAlt | kShift)));
    EXPECT_EQ(Describe(events[1]), Describe(TEvent::Key(kbNoKey, '[', kAlt)));
}

TEST(InputDecoderTest, SequenceSplitAcrossTwoFeeds) {
    struct Split {
        std::string first;
        std::string second;
        std::string expected;
    };
    const Split splits[] = {
        {"\x1b", "[A", Describe(TEvent::Key(kbUp))},
        {"\x1b[", "A", Describe(TEvent::Key(kbUp))},
        {"\x1b[1;", "5D", Describe(TEvent::Key(kbCtrlLeft, 0, kCtrl))},
        {"\x1bO", "P", Describe(TEvent::Key(F(1)))},
        {"\x1b[2", "4~", Describe(TEvent::Key(F(12)))},
        {"\xc3", "\xa4", Describe(TEvent::Key(kbNoKey, 0x84))},
        {"\x1b[<0;23", "0;7M", "what=0001 x=229 y=6 buttons=1 double=0 wheel=0"},
        {"\x1b[M", " !!", "what=0001 x=0 y=0 buttons=1 double=0 wheel=0"},
    };
    for (const Split& s : splits) {
        InputDecoder decoder;
        decoder.Feed(s.first, 0);
        EXPECT_FALSE(decoder.HasEvents()) << Printable(s.first);
        decoder.Feed(s.second, 30);
        const std::vector<TEvent> events = TakeAll(decoder);
        ASSERT_EQ(events.size(), 1u) << Printable(s.first + s.second);
        EXPECT_EQ(Describe(events[0]), s.expected) << Printable(s.first + s.second);
        EXPECT_FALSE(decoder.Deadline());
    }
}

TEST(InputDecoderTest, HalfASequenceWaitsLongerThanALoneEscape) {
    InputDecoder decoder;
    decoder.Feed("\x1b[1;5", 0);
    ASSERT_TRUE(decoder.Deadline());
    EXPECT_EQ(*decoder.Deadline(), InputDecoder::kSequenceTimeoutMs);
    decoder.CheckTimeout(InputDecoder::kEscapeTimeoutMs);
    decoder.Feed("D", InputDecoder::kEscapeTimeoutMs + 10);
    const std::vector<TEvent> events = TakeAll(decoder);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].keyDown.keyCode, kbCtrlLeft);
}

TEST(InputDecoderTest, HalfASequenceThatNeverEndsIsSwallowed) {
    InputDecoder decoder;
    decoder.Feed("\x1b[1;5", 0);
    decoder.CheckTimeout(InputDecoder::kSequenceTimeoutMs);
    EXPECT_FALSE(decoder.HasEvents());
    EXPECT_FALSE(decoder.Deadline());
    decoder.Feed("q", 1000);
    const std::vector<TEvent> events = TakeAll(decoder);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].keyDown.charCode, 'q');
}

TEST(InputDecoderTest, EndlessSequenceIsCut) {
    const std::string noise = "\x1b[" + std::string(200, '1') + "A";
    const std::vector<TEvent> events = Decode(noise);
    for (const TEvent& e : events) // what follows the cut may show, but no stray Esc
        EXPECT_NE(e.keyDown.keyCode, kbEsc);
}

std::string Sgr(int code, int column, int row, bool release = false) {
    return "\x1b[<" + std::to_string(code) + ";" + std::to_string(column) + ";" +
           std::to_string(row) + (release ? "m" : "M");
}

TEST(InputDecoderTest, SgrMouseBeyondColumn223) {
    InputDecoder decoder;
    decoder.Feed(Sgr(0, 231, 11), 0);
    EXPECT_EQ(decoder.ButtonsHeld(), mbLeftButton);
    decoder.Feed(Sgr(32, 232, 11), 10);
    decoder.Feed(Sgr(32, 300, 12), 20);
    decoder.Feed(Sgr(0, 300, 12, true), 30);
    decoder.Feed(Sgr(2, 1, 1) + Sgr(2, 1, 1, true), 40);
    decoder.Feed(Sgr(64, 250, 3) + Sgr(65, 250, 3), 50);
    const std::vector<std::string> expected = {
        "what=0001 x=230 y=10 buttons=1 double=0 wheel=0",
        "what=0004 x=231 y=10 buttons=1 double=0 wheel=0",
        "what=0004 x=299 y=11 buttons=1 double=0 wheel=0",
        "what=0002 x=299 y=11 buttons=1 double=0 wheel=0",
        "what=0001 x=0 y=0 buttons=2 double=0 wheel=0",
        "what=0002 x=0 y=0 buttons=2 double=0 wheel=0",
        "what=0020 x=249 y=2 buttons=0 double=0 wheel=-1",
        "what=0020 x=249 y=2 buttons=0 double=0 wheel=1",
    };
    const std::vector<TEvent> events = TakeAll(decoder);
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Describe(events[i]), expected[i]) << i;
    EXPECT_EQ(decoder.ButtonsHeld(), 0);
}

TEST(InputDecoderTest, TwoButtonsHeld) {
    InputDecoder decoder;
    decoder.Feed(Sgr(0, 5, 5) + Sgr(2, 5, 5) + Sgr(34, 6, 5) + Sgr(0, 6, 5, true), 0);
    const std::vector<TEvent> events = TakeAll(decoder);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1].mouse.buttons, mbLeftButton | mbRightButton);
    EXPECT_EQ(events[2].mouse.buttons, mbLeftButton | mbRightButton);
    EXPECT_EQ(events[3].what, evMouseUp);
    EXPECT_EQ(events[3].mouse.buttons, mbLeftButton);
    EXPECT_EQ(decoder.ButtonsHeld(), mbRightButton);
}

TEST(InputDecoderTest, DoubleClicks) {
    struct Click {
        std::int64_t timeMs;
        int code;
        int column;
        bool doubleClick;
    };
    struct Case {
        const char* name;
        std::vector<Click> clicks;
    };
    const std::int64_t within = InputDecoder::kDoubleClickMs;
    const Case cases[] = {
        {"quick second click", {{0, 0, 5, false}, {within, 0, 5, true}}},
        {"too slow", {{0, 0, 5, false}, {within + 1, 0, 5, false}}},
        {"another cell", {{0, 0, 5, false}, {100, 0, 6, false}}},
        {"another button", {{0, 0, 5, false}, {100, 2, 5, false}}},
        {"third click starts over", {{0, 0, 5, false}, {100, 0, 5, true}, {200, 0, 5, false}}},
        {"fourth click is a double again",
         {{0, 0, 5, false}, {100, 0, 5, true}, {200, 0, 5, false}, {300, 0, 5, true}}},
    };
    for (const Case& c : cases) {
        InputDecoder decoder;
        for (const Click& click : c.clicks) {
            decoder.Feed(Sgr(click.code, click.column, 3) + Sgr(click.code, click.column, 3, true),
                         click.timeMs);
            const std::vector<TEvent> events = TakeAll(decoder);
            ASSERT_EQ(events.size(), 2u) << c.name;
            EXPECT_EQ(events[0].what, evMouseDown) << c.name;
            EXPECT_EQ(events[0].mouse.doubleClick, click.doubleClick)
                << c.name << " at " << click.timeMs;
        }
    }
}

std::string Legacy(int code, int column, int row) {
    std::string bytes = "\x1b[M";
    bytes += static_cast<char>(code + 32);
    bytes += static_cast<char>(column + 32);
    bytes += static_cast<char>(row + 32);
    return bytes;
}

TEST(InputDecoderTest, LegacyAndRxvtMouseReports) {
    InputDecoder decoder;
    decoder.Feed(Legacy(0, 10, 5), 0);
    decoder.Feed(Legacy(32, 200, 5), 10); // a column past 95 as a byte above 127
    decoder.Feed(Legacy(3, 200, 5), 20);  // the release names no button
    decoder.Feed(Legacy(65, 1, 1), 30);
    decoder.Feed("\x1b[34;7;8M\x1b[35;7;8M", 40);
    const std::vector<std::string> expected = {
        "what=0001 x=9 y=4 buttons=1 double=0 wheel=0",
        "what=0004 x=199 y=4 buttons=1 double=0 wheel=0",
        "what=0002 x=199 y=4 buttons=1 double=0 wheel=0",
        "what=0020 x=0 y=0 buttons=0 double=0 wheel=1",
        "what=0001 x=6 y=7 buttons=2 double=0 wheel=0",
        "what=0002 x=6 y=7 buttons=2 double=0 wheel=0",
    };
    const std::vector<TEvent> events = TakeAll(decoder);
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Describe(events[i]), expected[i]) << i;
}

TEST(InputDecoderTest, ReleaseWithoutPressIsDropped) {
    EXPECT_TRUE(Decode(Legacy(3, 1, 1)).empty());
}

} // namespace
} // namespace ui
