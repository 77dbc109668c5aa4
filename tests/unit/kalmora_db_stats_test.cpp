// The opening statistics' rules: which text covers an opening, what a
// result counts and in which order the rows stand.
#include "kalmora_db/opening_stats.h"
#include "kalmora_db/text_for_opening.h"

#include <gtest/gtest.h>

namespace {

using kalmora_db::CountedGame;
using kalmora_db::GameOutcome;

TEST(TextForOpening, MenuNamesMoveInputNamesAndNamesWithMore) {
    struct Case {
        const char* name; // code page 437
        const char* text;
    };
    const Case cases[] = {
        {"Spanisch", "Span"},
        {"K\x94nigsgambit", "Koen"},
        {"Klassisches Damengambit", "kDam"}, // the move input's capital K
        {"Caro-Kann-Verteidigung", "Caro"},  // the menu says "Caro-Kann"
        {"Lettisches Gambit", "Gamb"},       // read under another opening
        {"Ungarische Verteidigung", "Ital"},
        {"Angenommenes Damengambit", "kDam"},
        {"Sizilianisch, Drachenvariante", "Sizi"},
        {"Spanisch (Marshall-Angriff)", "Span"},
        {"Katalanisch", ""}, // the move input knows it, no text has it
        {"Robatsch-Verteidigung", ""},
        {"Ruy Lopez", ""},
        {"Spanischer Reiter", ""}, // a longer word is another name
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kalmora_db::TextForOpening(c.name), c.text) << c.name;
}

TEST(OpeningStats, ResultsAndRatingsAsRecordsWriteThem) {
    struct Case {
        const char* result;
        GameOutcome white;
    };
    const Case cases[] = {
        {"1:0", GameOutcome::Won},         {"1-0", GameOutcome::Won},
        {"0:1", GameOutcome::Lost},        {"\xAB-\xAB", GameOutcome::Drawn},
        {"1/2-1/2", GameOutcome::Drawn},   {"remis", GameOutcome::Drawn},
        {"*", GameOutcome::Open},          {"", GameOutcome::Open},
        {"aufgegeben", GameOutcome::Open},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kalmora_db::OutcomeForWhite(c.result), c.white) << c.result;
    EXPECT_EQ(kalmora_db::Reversed(GameOutcome::Won), GameOutcome::Lost);
    EXPECT_EQ(kalmora_db::Reversed(GameOutcome::Drawn), GameOutcome::Drawn);

    EXPECT_EQ(kalmora_db::RatingOf("2140"), 2140);
    EXPECT_EQ(kalmora_db::RatingOf(" 980"), 980);
    EXPECT_EQ(kalmora_db::RatingOf("21a0"), std::nullopt);
    EXPECT_EQ(kalmora_db::RatingOf(""), std::nullopt);
    EXPECT_EQ(kalmora_db::RatingOf("0"), std::nullopt);
}

TEST(OpeningStats, MostGamesFirstThenByNameAsAGermanReaderLooksItUp) {
    kalmora_db::OpeningTally tally;
    auto add = [&](const char* key, GameOutcome outcome, std::optional<int> rating = {}) {
        tally.Add(CountedGame{key, "", outcome, rating});
    };
    add("Zweispringerspiel", GameOutcome::Won);
    add("\x8E"
        "hnlich",
        GameOutcome::Won); // Ä sorts as A
    add("Baum", GameOutcome::Lost);
    add("Spanisch", GameOutcome::Drawn, 2000);
    add("Spanisch", GameOutcome::Open, 2101);
    const kalmora_db::StatsTable table = tally.Table(0);
    ASSERT_EQ(table.rows.size(), 4u);
    EXPECT_EQ(table.rows[0].key, "Spanisch");
    EXPECT_EQ(table.rows[1].key, "\x8Ehnlich");
    EXPECT_EQ(table.rows[2].key, "Baum");
    EXPECT_EQ(table.rows[3].key, "Zweispringerspiel");
    // The open game counts as a game, not in the score.
    EXPECT_EQ(table.rows[0].games, 2);
    EXPECT_EQ(table.rows[0].ScorePercent(), 50.0);
    EXPECT_EQ(table.rows[0].AverageOpponentRating(), 2051);
    EXPECT_EQ(table.total.games, 5);
    EXPECT_EQ(tally.Table(2).rows.size(), 1u);
    EXPECT_EQ(tally.Table(2).total.games, 5);
}

} // namespace
