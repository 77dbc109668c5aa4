// The classifier sends the user to a menu entry; that entry's text must
// show the very moves the classifier recognised.
#include "shipped_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

bool IsMoveChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ':' ||
           c == '.';
}

// The sequence stands in the text as whole tokens: "1.e4 c5" is not found
// in "11.e4 c5" nor in "1.e4 c5:".
bool ContainsSequence(std::string_view text, std::string_view sequence) {
    const std::string collapsed = shipped_texts::CollapseBlanks(text);
    for (std::size_t at = collapsed.find(sequence); at != std::string::npos;
         at = collapsed.find(sequence, at + 1)) {
        const std::size_t end = at + sequence.size();
        const bool startsToken = at == 0 || !IsMoveChar(collapsed[at - 1]);
        const bool endsToken =
            end == collapsed.size() || !IsMoveChar(collapsed[end]) || collapsed[end] == '.';
        if (startsToken && endsToken) return true;
    }
    return false;
}

TEST(HeadingSearch, FindsWholeSequencesOnly) {
    EXPECT_TRUE(ContainsSequence("Sizilianisch\r\n\r\n   1.e4 c5\r\n", "1.e4 c5"));
    EXPECT_TRUE(ContainsSequence("Nach 1.e4 c5, dem", "1.e4 c5"));
    EXPECT_TRUE(ContainsSequence("1.e4 e5 2.Sf3\r\n   Sc6 3.Lb5 a6", "1.e4 e5 2.Sf3 Sc6 3.Lb5"));
    EXPECT_TRUE(ContainsSequence("(1.d4 d5 2.c4 dc4:)", "1.d4 d5 2.c4 dc4:"));
    EXPECT_TRUE(ContainsSequence("1.e4 c5 2.Sf3.", "1.e4 c5 2.Sf3"));
    EXPECT_FALSE(ContainsSequence("11.e4 c5", "1.e4 c5"));
    EXPECT_FALSE(ContainsSequence("1.e4 c5:", "1.e4 c5"));
    EXPECT_FALSE(ContainsSequence("1.e4 c6", "1.e4 c5"));
    EXPECT_FALSE(ContainsSequence("1.d4 d5 2.Sf3", "1.d4 d5 2.Sc3"));
    EXPECT_FALSE(ContainsSequence("1.e4 e5 2.Sf3 Sc6 3.Lb5b", "1.e4 e5 2.Sf3 Sc6 3.Lb5"));
}

struct Heading {
    int row; // of the classifier's table
    const char* file;
    const char* moves;
};

// Every classifier row that names a menu entry, with that entry's file and
// the row's moves up to its last filled one.
const Heading kHeadings[] = {
    {1, "Span", "1.e4 e5 2.Sf3 Sc6 3.Lb5"},
    {2, "Evan", "1.e4 e5 2.Sf3 Sc6 3.Lc4 Lc5 4.b4"},
    {3, "Ital", "1.e4 e5 2.Sf3 Sc6 3.Lc4 Lc5"},
    {4, "Zwei", "1.e4 e5 2.Sf3 Sc6 3.Lc4 Sf6"},
    {5, "Ital", "1.e4 e5 2.Sf3 Sc6 3.Lc4 Le7"},
    {8, "Scho", "1.e4 e5 2.Sf3 Sc6 3.d4"},
    {9, "Ponz", "1.e4 e5 2.Sf3 Sc6 3.c3"},
    {10, "Russ", "1.e4 e5 2.Sf3 Sf6"},
    {11, "Phil", "1.e4 e5 2.Sf3 d6"},
    {12, "Gamb", "1.e4 e5 2.Sf3 f5"},
    {13, "Gamb", "1.e4 e5 2.Sf3 d5"},
    {14, "Koen", "1.e4 e5 2.f4"},
    {15, "Mitt", "1.e4 e5 2.d4"},
    {16, "Wien", "1.e4 e5 2.Sc3"},
    {17, "Koel", "1.e4 e5 2.Lc4"},
    {18, "Sizi", "1.e4 c5"},
    {19, "Fran", "1.e4 e6"},
    {20, "Caro", "1.e4 c6"},
    {21, "Alje", "1.e4 Sf6"},
    {22, "Pirc", "1.e4 d6"},
    {24, "Skan", "1.e4 d5"},
    {25, "Fisc", "1.e4 Sc6"},
    {28, "kDam", "1.d4 d5 2.c4 dc4:"},
    {29, "kDam", "1.d4 d5 2.c4 e6"},
    {30, "mDam", "1.d4 d5 2.c4 c6"},
    {31, "Albi", "1.d4 d5 2.c4 e5"},
    {34, "DamB", "1.d4 d5 2.Sf3"},
    {35, "DamB", "1.d4 d5 2.Sc3"},
    {36, "Blac", "1.d4 d5 2.e4"},
    {38, "Buda", "1.d4 Sf6 2.c4 e5"},
    {39, "Nimz", "1.d4 Sf6 2.c4 e6 3.Sc3 Lb4"},
    {40, "Dame", "1.d4 Sf6 2.c4 e6 3.Sf3"},
    {42, "Koei", "1.d4 Sf6 2.c4 g6 3.Sc3 Lg7"},
    {45, "Beno", "1.d4 Sf6 2.c4 c5 3.d5"},
    {47, "Blum", "1.d4 Sf6 2.Sf3"},
    {48, "HolN", "1.d4 f5"},
    {51, "Brem", "1.c4"},
    {53, "HolA", "1.f4"},
    {55, "Oran", "1.b4"},
};

class ClassifierHeading : public ::testing::TestWithParam<Heading> {};

TEST_P(ClassifierHeading, StandsInTheTextItPointsTo) {
    const Heading& h = GetParam();
    const auto bytes = shipped_texts::ReadDataFile(h.file);
    ASSERT_TRUE(bytes.has_value()) << "data/" << h.file << " is missing";
    EXPECT_TRUE(ContainsSequence(*bytes, h.moves))
        << "data/" << h.file << " lacks \"" << h.moves << "\" (classifier row " << h.row << ")";
}

INSTANTIATE_TEST_SUITE_P(Rows, ClassifierHeading, ::testing::ValuesIn(kHeadings),
                         [](const auto& param_info) {
                             return "Row" + std::to_string(param_info.param.row) + "_" +
                                    param_info.param.file;
                         });

} // namespace
