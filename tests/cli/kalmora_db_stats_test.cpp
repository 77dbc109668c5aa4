// kalmora-db stats: the table a player reads, its CSV and JSON forms read
// back, and its counts beside check's on the sample database.
#include "scratch_directory.h"
#include "tool_run.h"

#include "games/game_record.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace kalmora::testing;

// One game of the fixture, written as plain strings so that a table of games stays readable. An
// empty string leaves that part of the record blank: a game without a result still counts as a
// game but not in the score, and one without the opponent's rating stays out of the average.
struct Game {
    const char* white;
    const char* black;
    const char* result; // code page 437
    // Code page 437 as well: the byte 94 hex in the King's Gambit entry is its ö and comes out as
    // UTF-8 in the table.
    const char* opening;
    const char* whiteRating;
    const char* blackRating;
    const char* gameFile;
};

// Builds the bytes of a database file by encoding each game and laying the records end to end. The
// tests count on that layout: a record takes 216 bytes, so anything appended after a single one
// begins at byte 216.
std::string Database(const std::vector<Game>& games) {
    std::string bytes;
    std::int16_t number = 0;
    for (const Game& g : games) {
        games::TGameRecord r;
        r.WhiteName = g.white;
        r.BlackName = g.black;
        r.Result = g.result;
        r.Opening = g.opening;
        r.WhiteRating = g.whiteRating;
        r.BlackRating = g.blackRating;
        r.GameFile = g.gameFile;
        // Numbers run from 1 in the order of the list, so a game's place in the list is also its
        // number.
        r.Number = ++number;
        const auto image = games::EncodeGameRecord(r);
        bytes.append(reinterpret_cast<const char*>(image.data()), image.size());
    }
    return bytes;
}

// Anna's games: a win and a draw ("½-½") in the Spanish, a draw written
// "1/2-1/2" whose record names no opening but whose game file's moves do, a
// loss with neither an opening nor a game file, and a game of others.
const std::vector<Game> kGames = {
    {"Anna", "Bert", "1:0", "Spanisch", "", "2000", ""},
    {"Bert", "Anna", "\xAB-\xAB", "Spanisch", "2100", "", ""},
    {"Anna", "Carl", "1/2-1/2", "", "", "1900", "sizi.txt"},
    {"Dora", "Anna", "1:0", "", "", "", ""},
    {"Carl", "Dora", "0:1", "Sizilianisch, Drachen", "", "", ""},
    {"Bert", "Carl", "", "K\x94nigsgambit", "", "", ""},
};

// Serves two groupings: by opening its moves 1.e4 c5 give Sizilianisch, by ECO its tag gives B50.
// The bytes are code page 437, E1 hex being ß and AB hex ½.
constexpr const char* kSiziFile = "Wei\xE1: Anna\r\nECO:          B50\r\n\r\n1.e4 c5 2.Sf3+ d6 "
                                  "\xAB-\xAB\r\n";

// Each test gets its own scratch folder holding the database and, beside it, the one game file a
// record refers to. The tool is then run with bare file names.
class KalmoraDbStats : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so nothing is written or counted
        // without a folder.
        ASSERT_TRUE(dir_.Ok());
        ScratchDirectory::Write("games.dat", Database(kGames));
        ScratchDirectory::Write("sizi.txt", kSiziFile);
    }
    ScratchDirectory dir_{"kalmora-db-stats"};
};

// Anna's results turn with her colour: Dora's 1:0 against her is a loss, and her opponent's rating
// is White's when she has Black. Her Spanish games give 1.5 points of 2, 75.0, and an average of
// (2000 + 2100) / 2 = 2050. Rows go by number of games, largest first, and equal ones by name, "?"
// coming before the letters.
TEST_F(KalmoraDbStats, ThePlayersTableCountsFromTheirSideAndNamesTheTextToRead) {
    const ToolRun anna = RunKalmoraDb({"stats", "games.dat", "--player", "Anna"});
    EXPECT_EQ(anna.status, 0) << anna.err;
    EXPECT_EQ(anna.err, "");
    EXPECT_EQ(anna.out, "Opening       Games  Won  Drawn  Lost  Score %  Opp. DWZ  Text\n"
                        "Spanisch          2    1      1     0     75.0      2050  Span\n"
                        "?                 1    0      0     1      0.0         -  -\n"
                        "Sizilianisch      1    0      1     0     50.0      1900  Sizi\n"
                        "Total             4    1      2     1     50.0      2000\n");

    // Without a player the figures are White's. The Spanish average is now 2000, since Anna has no
    // rating as Black in the second game. The King's Gambit without a result counts among the 6
    // games but not in the score, which is 3 points of 5, 60.0.
    const ToolRun all = RunKalmoraDb({"stats", "games.dat"});
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.out, "Opening                Games  Won  Drawn  Lost  Score %  Opp. DWZ  Text\n"
                       "Spanisch                   2    1      1     0     75.0      2000  Span\n"
                       "?                          1    1      0     0    100.0         -  -\n"
                       "Königsgambit               1    0      0     0        -         -  Koen\n"
                       "Sizilianisch               1    0      1     0     50.0      1900  Sizi\n"
                       "Sizilianisch, Drachen      1    0      0     1      0.0         -  Sizi\n"
                       "Total                      6    2      2     1     60.0      1950\n");

    // The minimum hides the rows with one game, while Total still counts all six. The columns
    // shrink to the rows shown, so the heading is cut off and the rest compared with its narrower
    // spacing.
    const ToolRun often = RunKalmoraDb({"stats", "games.dat", "--min", "2"});
    EXPECT_EQ(often.out.substr(often.out.find('\n') + 1),
              "Spanisch      2    1      1     0     75.0      2000  Span\n"
              "Total         6    2      2     1     60.0      1950\n");
}

// The two Spanish games have no game file and take C60 from the opening's name; the draw with Carl
// takes B50 from the tag in sizi.txt. The loss to Dora has neither source and stays under "?".
TEST_F(KalmoraDbStats, CountsByEcoAndByYearToo) {
    const ToolRun eco = RunKalmoraDb({"stats", "games.dat", "--by", "eco", "--player", "Anna"});
    EXPECT_EQ(eco.status, 0) << eco.err;
    // The game file's ECO tag, else the code where the named opening begins.
    EXPECT_EQ(eco.out, "ECO    Games  Won  Drawn  Lost  Score %  Opp. DWZ  Text\n"
                       "C60        2    1      1     0     75.0      2050  Span\n"
                       "?          1    0      0     1      0.0         -  -\n"
                       "B50        1    0      1     0     50.0      1900  Sizi\n"
                       "Total      4    1      2     1     50.0      2000\n");
    const ToolRun year = RunKalmoraDb({"stats", "games.dat", "--by", "year"});
    EXPECT_EQ(year.out.substr(0, year.out.find('\n')),
              "Year   Games  Won  Drawn  Lost  Score %  Opp. DWZ  Text");
}

// Fields of one CSV line, quotes undone.
std::vector<std::string> CsvFields(const std::string& line) {
    // Starting with one empty field makes a trailing comma yield an empty last field, as the Total
    // row needs for its blank text column.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // A doubled quote has to be tested before a single one, or it would close and reopen the
        // field and lose the character. For example, "a""b",c gives the fields a"b and c.
        if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

TEST_F(KalmoraDbStats, CsvAndJsonReadBackToTheSameFigures) {
    const ToolRun csv = RunKalmoraDb({"stats", "games.dat", "--format", "csv"});
    EXPECT_EQ(csv.status, 0) << csv.err;
    std::vector<std::vector<std::string>> rows;
    // Only text ended by CR LF becomes a row, so a last line without it would be missing from the
    // count: heading, five openings and Total make 7.
    for (std::size_t at = 0, end; (end = csv.out.find("\r\n", at)) != std::string::npos;
         at = end + 2)
        rows.push_back(CsvFields(csv.out.substr(at, end - at)));
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"opening", "games", "won", "drawn", "lost",
                                                 "score_percent", "opponent_dwz", "text"}));
    // The comma in the name must survive as part of one field. A missing rating is an empty field
    // here, where the table prints a dash.
    EXPECT_EQ(rows[5], (std::vector<std::string>{"Sizilianisch, Drachen", "1", "0", "0", "1", "0.0",
                                                 "", "Sizi"}));
    EXPECT_EQ(rows[6], (std::vector<std::string>{"Total", "6", "2", "2", "1", "60.0", "1950", ""}));

    const ToolRun latin1 =
        RunKalmoraDb({"stats", "games.dat", "--format", "csv", "--encoding", "iso-8859-1"});
    // The ö is the single byte F6 in ISO 8859-1; in UTF-8 it would be two bytes and the search
    // would fail.
    EXPECT_NE(latin1.out.find("K\xF6nigsgambit,1,"), std::string::npos) << latin1.out;

    // The skip leaves the test at this point, after the CSV checks have already run.
    if (std::system("python3 -c '' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3 is not installed; the JSON form is left unread";
    ScratchDirectory::Write(
        "stats.json",
        RunKalmoraDb({"stats", "games.dat", "--format", "json", "--player", "Anna"}).out);
    // Python's own parser reads the file, so malformed JSON shows up as a traceback on the error
    // output. A null arrives as None, which is how a missing average or text is told from a zero.
    const ToolRun read = RunProgram(
        "python3",
        {"-c", "import json; d = json.load(open('stats.json', encoding='utf-8')); "
               "print(d['by'], d['player'], [(r['key'], r['games'], r['won'], r['drawn'], "
               "r['lost'], r['score_percent'], r['opponent_dwz'], r['text']) for r in d['rows']], "
               "d['total'])"});
    EXPECT_EQ(read.err, "");
    EXPECT_EQ(read.out, "opening Anna [('Spanisch', 2, 1, 1, 0, 75.0, 2050, 'Span'), "
                        "('?', 1, 0, 0, 1, 0.0, None, None), "
                        "('Sizilianisch', 1, 0, 1, 0, 50.0, 1900, 'Sizi')] "
                        "{'games': 4, 'won': 1, 'drawn': 2, 'lost': 1, 'score_percent': 50.0, "
                        "'opponent_dwz': 2000}\n");
}

// Damage costs exit status 1 but not the table: the game whose file is gone still counts as
// White's win, and only the 100 bytes after the whole record are dropped.
TEST_F(KalmoraDbStats, BadRecordsAndGameFilesAreNamedAndTheRestCounted) {
    std::string bytes = Database({{"Anna", "Bert", "1:0", "", "", "", "gone.txt"}});
    bytes += std::string(100, 'x'); // a record cut short
    ScratchDirectory::Write("bad.dat", bytes);
    const ToolRun run = RunKalmoraDb({"stats", "bad.dat"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kalmora-db: bad.dat: record 1: game file gone.txt not found in .\n"
                       "kalmora-db: bad.dat: byte 216: the last 100 bytes are no whole record; "
                       "left out\n");
    EXPECT_NE(run.out.find("\nTotal        1    1      0     0    100.0"), std::string::npos) << run.out;

    ScratchDirectory::Write("empty.dat", "");
    // An empty file is a valid database of no games: status 0, and dashes where a score or average
    // would divide by zero.
    const ToolRun empty = RunKalmoraDb({"stats", "empty.dat"});
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out, "Opening  Games  Won  Drawn  Lost  Score %  Opp. DWZ  Text\n"
                         "Total        0    0      0     0        -         -\n");

    struct Usage {
        std::vector<std::string> args;
        const char* err;
    };
    const Usage usages[] = {
        {{"stats", "games.dat", "--by", "colour"},
         "kalmora-db: stats: --by takes opening, eco or year, not colour (see kalmora-db stats "
         "--help)\n"},
        {{"stats", "games.dat", "--min", "-1"},
         "kalmora-db: stats: --min takes a number of games, not -1 (see kalmora-db stats "
         "--help)\n"},
        {{"stats", "games.dat", "--format", "json", "--encoding", "latin-1"},
         "kalmora-db: stats: JSON is always UTF-8 (see kalmora-db stats --help)\n"},
    };
    // Wrong options end with status 2, apart from the 1 for bad data. The database named in them
    // exists, so the message can only concern the option.
    for (const Usage& u : usages) {
        const ToolRun bad = RunKalmoraDb(u.args);
        EXPECT_EQ(bad.status, 2);
        EXPECT_EQ(bad.err, u.err);
    }
}

TEST(KalmoraDbStatsSample, CountsWhatCheckCountsOnTheSampleDatabase) {
    const std::string sample = std::string(KALMORA_DATA_DIR) + "/beispiel.dat";
    const ToolRun check = RunKalmoraDb({"check", sample});
    const ToolRun stats = RunKalmoraDb({"stats", sample});
    ASSERT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(stats.status, 0) << stats.err;
    // The number follows "sound, ", which is 7 characters long; stoi stops at the first character
    // that is no digit.
    const std::string records = check.out.substr(check.out.find("sound, ") + 7);
    // The search includes the line break so that it finds Total at the start of a line. Skipping
    // those 6 characters leaves blanks, which stoi passes over, and then the games column.
    const std::size_t total = stats.out.rfind("\nTotal");
    ASSERT_NE(total, std::string::npos);
    EXPECT_EQ(std::stoi(stats.out.substr(total + 6)), std::stoi(records));
}

} // namespace
