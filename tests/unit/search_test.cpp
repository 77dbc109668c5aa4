#include "games/search.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using games::TGameRecord;

struct SearchCase {
    const char* name;
    std::function<void(TGameRecord&)> query;
    int found; // position counting from 1, 0 for none
};

class FindGameTest : public ::testing::TestWithParam<SearchCase> {
  protected:
    void SetUp() override {
        auto add = [&](const char* white, const char* opening, const char* whiteDwz,
                       const char* blackDwz) {
            TGameRecord* r = list_.AppendGame();
            r->WhiteName = white;
            r->Opening = opening;
            r->WhiteRating = whiteDwz;
            r->BlackRating = blackDwz;
        };
        add("Anderssen", "Spanisch", "2100", "1900");
        add("anderssen", "Spanisch", "1900", "2000");
        add("Anderssen ", "Italienisch", "2000", "2100");
        add("Anderssen", "Italienisch", "", "");
    }
    games::GameList list_;
};

TEST_P(FindGameTest, FindsTheFirstGameEqualInEveryFilledField) {
    TGameRecord query;
    GetParam().query(query);
    const TGameRecord* hit = games::FindGame(list_, query);
    EXPECT_EQ(hit ? hit->Number : 0, GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindGameTest,
    ::testing::Values(
        SearchCase{"empty_query_finds_the_first", [](TGameRecord&) {}, 1},
        SearchCase{"case_counts", [](TGameRecord& q) { q.WhiteName = "anderssen"; }, 2},
        SearchCase{"a_trailing_blank_counts", [](TGameRecord& q) { q.WhiteName = "Anderssen "; },
                   3},
        SearchCase{"no_prefix_match", [](TGameRecord& q) { q.WhiteName = "Ander"; }, 0},
        SearchCase{"both_filled_fields_must_match",
                   [](TGameRecord& q) {
                       q.WhiteName = "Anderssen";
                       q.Opening = "Italienisch";
                   },
                   4},
        SearchCase{"white_dwz_is_not_black_dwz", [](TGameRecord& q) { q.WhiteRating = "2000"; }, 3},
        SearchCase{"nothing_matches", [](TGameRecord& q) { q.Event = "Wien"; }, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(FindGame, AnEmptyListFindsNothing) {
    games::GameList list;
    EXPECT_EQ(games::FindGame(list, TGameRecord{}), nullptr);
}

} // namespace
