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
    }
    EXPECT_EQ(counting.made.size(), 11u);
    for (const auto& [code, times] : counting.made)
        EXPECT_EQ(times, 1) << code;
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
