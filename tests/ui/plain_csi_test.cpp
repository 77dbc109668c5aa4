#include "ui/driver/plain_csi.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(PlainCsi, FillsThePlainFormsAndLeavesTheRestToTerminfo) {
    struct Case {
        const char* format;
        int a, b;
        std::optional<std::string> code;
    };
    const Case cases[] = {
        {"\033[%p1%dC", 7, 0, "\033[7C"},
        {"\033[%p1%dX", 120, 0, "\033[120X"},
        {"\033[%p1%dS", 1, 0, "\033[1S"},
        {"\033[%i%p1%d;%p2%dr", 0, 23, "\033[1;24r"},
        {"\033[%i%p1%d;%p2%dH", 4, 79, "\033[5;80H"},
        // Anything else: another order, a condition, padding, no final.
        {"\033[%i%p2%d;%p1%dH", 4, 79, std::nullopt},
        {"\033[%?%p1%{8}%<%t3%p1%d%e38;5;%p1%d%;m", 1, 0, std::nullopt},
        {"\033[%p1%dC$<2>", 1, 0, std::nullopt},
        {"\033[%p1%d", 1, 0, std::nullopt},
        {"", 1, 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlainCsi(c.format, c.a, c.b), c.code) << testing::PrintToString(c.format);
}

} // namespace
} // namespace ui
