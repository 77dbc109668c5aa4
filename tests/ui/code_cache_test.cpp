#include "ui/driver/code_cache.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace ui {
namespace {

// Codes that spell out their arguments and count how often each was made.
struct CountingCodes {
    std::map<std::string, int> made;
    TerminalCodes Codes() {
        TerminalCodes codes;
        auto make = [this](std::string code) {
            ++made[code];
            return code;
        };
        auto n = [](int v) { return std::to_string(v); };
        codes.moveTo = [=](int x, int y) { return make("to " + n(x) + "," + n(y)); };
        codes.moveRight = [=](int c) { return make("right " + n(c)); };
        codes.moveDown = [=](int c) { return make("down " + n(c)); };
        codes.eraseCharacters = [=](int c) { return make("erase " + n(c)); };
        codes.attributes = [=](int from, std::uint8_t to) {
            return make("attr " + n(from) + ">" + n(to));
        };
        codes.setRegion = [=](int top, int bottom) {
            return make("region " + n(top) + "-" + n(bottom));
        };
        codes.scrollUp = [=](int c, int top, int bottom) {
            return make("up " + n(c) + " " + n(top) + "-" + n(bottom));
        };
        codes.scrollDown = [=](int c, int top, int bottom) {
            return make("down " + n(c) + " " + n(top) + "-" + n(bottom));
        };
        return codes;
    }
};

// Every code is made once for its arguments and given back as made, and
// no two arguments share one (a row of 65,540 columns included).
TEST(CodeCacheTest, EachCodeIsMadeOnceForItsOwnArguments) {
    CountingCodes counting;
    CodeCache cache(counting.Codes());
    counting.made.clear(); // what the constructor asked for
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(cache.MoveTo(1, 0), "to 1,0");
        EXPECT_EQ(cache.MoveTo(0, 1), "to 0,1");
        EXPECT_EQ(cache.MoveTo(65540, 0), "to 65540,0");
        EXPECT_EQ(cache.MoveTo(4, 1), "to 4,1");
        EXPECT_EQ(cache.MoveRight(3), "right 3");
        EXPECT_EQ(cache.MoveDown(3), "down 3");
        EXPECT_EQ(cache.EraseCharacters(3), "erase 3");
        EXPECT_EQ(cache.Attributes(-1, 5), "attr -1>5");
        EXPECT_EQ(cache.Attributes(0, 5), "attr 0>5");
        EXPECT_EQ(cache.Attributes(5, 0), "attr 5>0");
        EXPECT_EQ(cache.Attributes(255, 255), "attr 255>255");
        EXPECT_EQ(cache.SetRegion(2, 23), "region 2-23");
        EXPECT_EQ(cache.ScrollUp(1, 2, 23), "up 1 2-23");
        EXPECT_EQ(cache.ScrollDown(1, 2, 23), "down 1 2-23");
        EXPECT_EQ(cache.ScrollUp(2, 1, 23), "up 2 1-23");
        EXPECT_EQ(cache.ScrollUp(1, 2, 24), "up 1 2-24");
    }
    EXPECT_EQ(counting.made.size(), 16u);
    for (const auto& [code, times] : counting.made)
        EXPECT_EQ(times, 1) << code;
    // Numbers too large for a key are made each time, and still right.
    EXPECT_EQ(cache.ScrollUp(1, 0, 1 << 22), "up 1 0-4194304");
    EXPECT_EQ(cache.ScrollDown(1 << 22, 0, 5), "down 4194304 0-5");
    // So are counts wider than any screen, beside those remembered.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(cache.MoveRight(65540), "right 65540");
        EXPECT_EQ(cache.EraseCharacters(1023), "erase 1023");
        EXPECT_EQ(cache.MoveRight(3), "right 3");
    }
    EXPECT_EQ(counting.made["right 65540"], 2);
    EXPECT_EQ(counting.made["erase 1023"], 1);
    EXPECT_EQ(counting.made["right 3"], 1);
}

TEST(CodeCacheTest, ShortestMoveIsTheCornerOrOneToTheRight) {
    TerminalCodes codes;
    codes.moveTo = [](int, int) { return std::string("\033[H"); };
    EXPECT_EQ(CodeCache(codes).ShortestMove(), 3u);
    codes.moveRight = [](int) { return std::string("\033[C"); };
    EXPECT_EQ(CodeCache(codes).ShortestMove(), 3u);
    codes.moveRight = [](int) { return std::string("\b"); };
    EXPECT_EQ(CodeCache(codes).ShortestMove(), 1u);
}

} // namespace
} // namespace ui
