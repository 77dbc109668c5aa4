// Every shipped text keeps the form the text window and the terminal rely on.
#include "shipped_texts.h"

#include <gtest/gtest.h>

namespace {

using shipped_texts::FirstFormProblem;

TEST(TextFormRules, AcceptSoundTextsAndNameTheFirstBreak) {
    struct Case {
        const char* what;
        std::string text;
        const char* problem; // nullptr: sound
    };
    const Case cases[] = {
        {"plain lines", "Spanisch\r\n\r\n1.e4 e5\r\n", nullptr},
        {"code page 437 letters and box characters", "Er\x94\x66\x66nung \xC4\xC4\xB1\r\n",
         nullptr},
        {"76 characters", std::string(76, 'x') + "\r\n", nullptr},
        {"77 characters", "a\r\n" + std::string(77, 'x') + "\r\n",
         "line 2: longer than 76 characters"},
        {"a lone LF", "eins\r\nzwei\nfrei\r\n", "line 2: LF without CR"},
        {"a lone CR", "eins\rzwei\r\n", "line 1: CR without LF"},
        {"a tab", "a\r\n\tb\r\n", "line 2: a tab"},
        {"an end-of-file byte", "a\r\n\x1A", "line 2: control byte 26"},
        {"a NUL byte", std::string("a\0b\r\n", 5), "line 1: byte 0 does not survive code page 437"},
        {"no line end at the end", "a\r\nb", "line 2: no line end after the last line"},
        {"an empty file", "", "the file is empty"},
        {"Black's castling opening a line", "1.e4 e5 2.Sf3 Sf6 3.Lc4 Lc5 4.0-0\r\n   0-0 5.d3\r\n",
         "line 2: a line that begins with castling without its move number"},
        {"Black's castling with its number", "1.e4 e5 4.0-0\r\n4...0-0 5.d3\r\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto problem = FirstFormProblem(c.text);
        if (c.problem == nullptr)
            EXPECT_FALSE(problem.has_value()) << *problem;
        else
            EXPECT_EQ(problem.value_or("sound"), c.problem);
    }
}

class ShippedTextForm : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedTextForm, IsCodePage437WithCrLfAndShortLines) {
    const std::string& name = GetParam();
    const auto bytes = shipped_texts::ReadDataFile(name);
    ASSERT_TRUE(bytes.has_value()) << "data/" << name << " is missing";
    const auto problem = FirstFormProblem(*bytes);
    EXPECT_FALSE(problem.has_value()) << "data/" << name << ", " << *problem;
    if (shipped_texts::IsOpeningCode(name)) {
        const std::size_t lines = shipped_texts::CountLines(*bytes);
        EXPECT_GE(lines, 80u) << "data/" << name;
        EXPECT_LE(lines, 250u) << "data/" << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Data, ShippedTextForm, ::testing::ValuesIn(shipped_texts::TextFileNames()),
                         [](const auto& param_info) {
                             return shipped_texts::TestNameFor(param_info.param);
                         });

} // namespace
