// The pure pieces of kalmora-db that turn one text into another: dates,
// results and the names of game files.
#include "kalmora_db/game_file_name.h"
#include "kalmora_db/german_date.h"
#include "kalmora_db/result_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace kalmora_db;

TEST(GermanDate, ReadsTheFormsGermanPlayersWrite) {
    struct Case {
        const char* text; // code page 437
        const char* pgn;  // what export writes; "" for no date
        const char* back; // what import makes of it
    };
    const Case cases[] = {
        {"3.5.1998", "1998.05.03", "03.05.1998"},
        {"03.05.1998", "1998.05.03", "03.05.1998"},
        {" 3. 5. 1998 ", "1998.05.03", "03.05.1998"},
        {"3. Mai 1998", "1998.05.03", "03.05.1998"},
        {"Mai 1998", "1998.05.??", "Mai 1998"},
        {"m\x8Erz 1998", "1998.03.??", "M\x84rz 1998"},
        {"Okt. 1907", "1907.10.??", "Oktober 1907"},
        {"5.1998", "1998.05.??", "Mai 1998"},
        {"1998", "1998.??.??", "1998"},
        {"29.2.2000", "2000.02.29", "29.02.2000"},
        {"29.2.1900", "", ""},
        {"31.4.1998", "", ""},
        {"0.5.1998", "", ""},
        {"3.13.1998", "", ""},
        {"3.5.98", "", ""},
        {"Frühjahr 1998", "", ""},
        {"1998/05/03", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto date = ReadGermanDate(c.text);
        EXPECT_EQ(date ? PgnDateText(*date) : "", c.pgn);
        EXPECT_EQ(date ? GermanDateText(*date) : "", c.back);
        if (date) {
            const auto again = ReadPgnDate(PgnDateText(*date));
            ASSERT_TRUE(again);
            EXPECT_EQ(GermanDateText(*again), c.back);
        }
    }
}

TEST(GermanDate, ReadsPgnDatesAndRefusesBrokenOnes) {
    EXPECT_EQ(GermanDateText(*ReadPgnDate("????.??.??")), "");
    EXPECT_EQ(GermanDateText(*ReadPgnDate("1851.06.21")), "21.06.1851");
    EXPECT_EQ(GermanDateText(*ReadPgnDate("1851.??.??")), "1851");
    for (const char* text : {"1851", "1851.13.01", "1851.02.30", "????.05.??", "18x1.01.01"})
        EXPECT_FALSE(ReadPgnDate(text)) << text;
}

TEST(ResultText, NormalisesGermanFormsAndGivesTheRecordItsOwn) {
    struct Case {
        const char* written;
        const char* pgn; // "" when it is no result
    };
    const Case cases[] = {
        {"1-0", "1-0"},
        {"1:0", "1-0"},
        {" 1 : 0 ", "1-0"},
        {"0-1", "0-1"},
        {"0:1", "0-1"},
        {"\xAB-\xAB", "1/2-1/2"},
        {"\xAB:\xAB", "1/2-1/2"},
        {"1/2-1/2", "1/2-1/2"},
        {"Remis", "1/2-1/2"},
        {"remis", "1/2-1/2"},
        {"", "*"},
        {"*", "*"},
        {"Wei\xE1 gewinnt", ""},
        {"1-1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(NormaliseResult(c.written).value_or(""), c.pgn);
    }
    EXPECT_EQ(RecordResult("1-0"), "1-0");
    EXPECT_EQ(RecordResult("0-1"), "0-1");
    EXPECT_EQ(RecordResult("1/2-1/2"), "\xAB-\xAB");
    EXPECT_EQ(RecordResult("*"), "");
}

TEST(GameFileName, MakesShortPlainUniqueNamesFromPlayersAndYear) {
    const auto none = [](const std::string&) { return false; };
    struct Case {
        const char* white; // code page 437
        const char* black;
        int year;
        const char* name;
    };
    const Case cases[] = {
        {"Paul Morphy", "Braunschweig/Isouard", 1858, "morphy-braunschweigis-1858.txt"},
        {"Morphy, Paul", "Anderssen, Adolf", 1858, "morphy-anderssen-1858.txt"},
        {"Richard R\x82ti", "Curt von Bardeleben", 1910, "reti-bardeleben-1910.txt"},
        {"M\x81ller", "Gro\xE1", 0, "mueller-gross.txt"},
        {"", "Fischer", 1956, "fischer-1956.txt"},
        {"", "", 0, "partie.txt"},
        {"Aleksandrovich-Kotovsky", "Shcherbakovakovich", 2023,
         "aleksandrovich-shcherbakovako-2023.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = MakeGameFileName(c.white, c.black, c.year, none);
        EXPECT_EQ(name, c.name);
        EXPECT_LE(name.size(), kMaxGameFileName);
    }
    std::set<std::string> taken = {"a-b-1900.txt", "a-b-1900-2.txt"};
    EXPECT_EQ(
        MakeGameFileName("a", "b", 1900, [&](const std::string& n) { return taken.contains(n); }),
        "a-b-1900-3.txt");
    EXPECT_EQ(MakeGameFileName("a", "b", 1900, [](const std::string&) { return true; }), "");
}

} // namespace
