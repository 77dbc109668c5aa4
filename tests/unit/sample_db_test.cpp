// The committed sample database is what its readable source makes of it,
// and every game in it has its own game file with the game of partien.dat.
#include "base/cp437.h"
#include "chess/move_text.h"
#include "games/database_file.h"
#include "games/game_record.h"
#include "shipped_texts.h"
#include "tools/sample_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using sample_db::ParseSampleSource;

TEST(SampleDatabase, RegeneratesByteForByteFromItsSource) {
    const auto source = shipped_texts::ReadDataFile("beispiel.src");
    const auto committed = shipped_texts::ReadDataFile("beispiel.dat");
    ASSERT_TRUE(source && committed) << "data/beispiel.src and data/beispiel.dat belong together";
    const auto parsed = ParseSampleSource(*source);
    ASSERT_EQ(parsed.error, "") << "data/beispiel.src";
    ASSERT_FALSE(parsed.records.empty());
    const std::vector<std::uint8_t> made = games::EncodeDatabase(parsed.records);
    const std::string madeBytes(made.begin(), made.end());
    if (madeBytes != *committed) {
        const auto diff =
            std::mismatch(madeBytes.begin(), madeBytes.end(), committed->begin(), committed->end());
        const auto at = static_cast<std::size_t>(diff.first - madeBytes.begin());
        FAIL() << "data/beispiel.dat differs from its source at byte " << at << " (game "
               << at / games::kGameRecordSize + 1 << "); rebuild it with the target sample_db";
    }
}

TEST(SampleDatabase, EveryGameHasItsGameFileWithTheGameOfPartien) {
    const auto source = shipped_texts::ReadDataFile("beispiel.src");
    const auto partien = shipped_texts::ReadDataFile("partien.dat");
    ASSERT_TRUE(source && partien);
    const auto allGames = chess::ReadMoveText(*partien).games;
    for (const games::TGameRecord& record : ParseSampleSource(*source).records) {
        const std::string file = record.GameFile.Str();
        SCOPED_TRACE(base::cp437::ToUtf8(file));
        const auto text = shipped_texts::ReadDataFile(file);
        ASSERT_TRUE(text.has_value()) << "no game file in data/";
        const auto gamesInFile = chess::ReadMoveText(*text).games;
        ASSERT_FALSE(gamesInFile.empty());
        const std::string& game = gamesInFile.front();
        EXPECT_NE(std::find(allGames.begin(), allGames.end(), game), allGames.end())
            << "the game is not in partien.dat";
        const std::string result = " " + record.Result.Str();
        EXPECT_TRUE(game.size() > result.size() &&
                    game.compare(game.size() - result.size(), result.size(), result) == 0)
            << "the score does not end with the record's result " << record.Result.Str();
    }
}

TEST(SampleSource, ReadsBlocksIntoRecords) {
    const auto parsed = ParseSampleSource("# comment\r\n"
                                          "\r\n"
                                          "Veranstaltung: Wien\r\n"
                                          "Datum:   1910  \r\n"
                                          "Ausgang: 1-0\r\n"
                                          "Eröffnung: Caro-Kann\r\n"
                                          "Name(Weiß): Réti\r\n"
                                          "DWZ(Weiß):\r\n"
                                          "Name(Schwarz): Tartakower\r\n"
                                          "DWZ(Schwarz): 2000\r\n"
                                          "Partiedatei: reti1910.txt\r\n"
                                          "\r\n"
                                          "\r\n"
                                          "Partiedatei: b.txt\n"
                                          "DWZ(Schwarz):\n"
                                          "Name(Schwarz): B\n"
                                          "DWZ(Weiß):\n"
                                          "Name(Weiß): A\n"
                                          "Eröffnung:\n"
                                          "Ausgang: 0-1\n"
                                          "Datum:\n"
                                          "Veranstaltung: Zwei");
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.records.size(), 2u);
    const games::TGameRecord& r = parsed.records[0];
    EXPECT_EQ(r.Event, "Wien");
    EXPECT_EQ(r.Date, "1910");
    EXPECT_EQ(r.Opening, "Caro-Kann");
    EXPECT_EQ(r.WhiteName, "R\x82ti");
    EXPECT_TRUE(r.WhiteRating.Empty());
    EXPECT_EQ(r.BlackRating, "2000");
    EXPECT_EQ(r.GameFile, "reti1910.txt");
    EXPECT_EQ(parsed.records[1].Event, "Zwei");
    EXPECT_EQ(parsed.records[1].Result, "0-1");
}

TEST(SampleSource, RefusesWhatWouldNotReachTheDatabaseExactly) {
    const std::string goodTail = "Datum: 1\nAusgang: 1-0\nEröffnung: x\nName(Weiß): a\n"
                                 "DWZ(Weiß):\nName(Schwarz): b\nDWZ(Schwarz):\nPartiedatei: f\n";
    struct Case {
        const char* what;
        std::string source;
        const char* error;
    };
    const Case cases[] = {
        {"a missing field", "Datum: 1\nAusgang: 1-0\n",
         "line 1: the game lacks the field Veranstaltung"},
        {"a field twice", "Veranstaltung: a\nVeranstaltung: b\n",
         "line 2: the field Veranstaltung twice in one game"},
        {"an unknown field", "Turnier: a\n", "line 1: unknown field Turnier"},
        {"a line without a colon", "Veranstaltung a\n", "line 1: expected \"Field: value\""},
        {"a value too long", "Veranstaltung: " + std::string(26, 'x') + "\n" + goodTail,
         "line 1: Veranstaltung holds at most 25 characters"},
        {"a rating too long", "Veranstaltung: a\nDWZ(Weiß): 12345\n",
         "line 2: DWZ(Weiß) holds at most 4 characters"},
        {"a character outside code page 437", "Veranstaltung: Moskau \xE2\x82\xAC\n" + goodTail,
         "line 1: a character without a code page 437 form"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto parsed = ParseSampleSource(c.source);
        EXPECT_EQ(parsed.error, c.error);
        EXPECT_TRUE(parsed.records.empty());
    }
}

} // namespace
