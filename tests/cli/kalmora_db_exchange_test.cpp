// kalmora-db's PGN exchange end to end: records go out as PGN and come back
// as the same records and moves, a real PGN program reads every move of the
// sample database, and what that program writes comes back in.
#include "scratch_directory.h"
#include "tool_run.h"

#include "base/cp437.h"
#include "games/database_file.h"
#include "games/game_fields.h"
#include "games/game_list.h"
#include "kalmora_db/game_text.h"
#include "kalmora_db/move_translation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kalmora::testing::ReadFileBytes;
using kalmora::testing::RunKalmoraDb;
using kalmora::testing::RunProgram;
using kalmora::testing::ScratchDirectory;
using kalmora::testing::ToolRun;

const std::string kData = KALMORA_DATA_DIR;

// The moves of a game file in SAN; empty when it holds none.
std::vector<std::string> MovesOf(const fs::path& file) {
    const auto found = kalmora_db::FindGameMoves(ReadFileBytes(file.string()));
    const auto san = kalmora_db::GermanToSan(found.moves);
    EXPECT_FALSE(san.fault) << file;
    return san.moves;
}

std::vector<games::TGameRecord> Load(const std::string& file) {
    const auto read = games::ReadDatabaseFile(file);
    EXPECT_EQ(read.problem, games::DatabaseProblem::None) << file;
    return read.records;
}

// The records of both files have the same nine fields, and their game
// files the same moves.
void ExpectSameGames(const std::string& a, const fs::path& a_dir, const std::string& b,
                     const fs::path& b_dir) {
    const auto left = Load(a), right = Load(b);
    ASSERT_EQ(left.size(), right.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i + 1));
        for (const games::GameField& f : games::kGameFields)
            EXPECT_EQ(f.get(left[i]), f.get(right[i])) << base::cp437::ToUtf8(f.key);
        if (left[i].GameFile.Empty()) continue;
        EXPECT_EQ(MovesOf(a_dir / left[i].GameFile.Str()),
                  MovesOf(b_dir / right[i].GameFile.Str()));
    }
}

std::string PgnExtract() {
    for (const char* path : {"/usr/games/pgn-extract", "/usr/bin/pgn-extract"})
        if (fs::exists(path)) return path;
    return {};
}

TEST(KalmoraDbExchange, RecordsGoOutAndComeBackWithTheirFieldsAndMoves) {
    ScratchDirectory dir("kalmora-db");
    ASSERT_TRUE(dir.Ok());
    fs::create_directory("in");
    ScratchDirectory::Write("in/prom.txt",
                            "Eine Umwandlung\r\n\r\n"
                            "1.e4 d5 2.ed5: c6 3.dc6: Db6 4.cb7: Sd7 5.ba8:D Sgf6\r\n"
                            "6.Sf3 e6 7.Le2 Ld6 8.0-0 0-0 9.d4 e5 10.de5: Le5: 11.Se5: 1-0\r\n");
    ScratchDirectory::Write("in/long.txt", "1.d4 d5 2.Sc3 Sc6 3.Lf4 Lf5 4.Dd2 Dd7 5.0-0-0 0-0-0 "
                                           "6.e4 de4: 7.d5 e5 8.de6: *\r\n");
    ScratchDirectory::Write("in/prose.txt", "Nur ein Kommentar, keine Z\x81ge.\r\n");
    std::vector<games::TGameRecord> records(4);
    const char* fields[4][9] = {
        {"Vereinsmeisterschaft", "3.5.1998", "1:0", "Skandinavisch", "M\x81ller, Hans", "1850",
         "Gro\xE1", "1790", "prom.txt"},
        {"Blitz", "Mai 1998", "*", "", "A", "", "B", "", "long.txt"},
        {"", "Fr\x81hjahr 1998", "remis", "Spanisch", "", "", "", "", "prose.txt"},
        {"Fernpartie", "", "", "", "C", "2000", "D", "", ""},
    };
    for (std::size_t r = 0; r < 4; ++r)
        for (std::size_t f = 0; f < 9; ++f)
            games::kGameFields[f].set(records[r], fields[r][f]);
    ASSERT_EQ(games::WriteDatabaseFile("in/games.dat", records), games::DatabaseWrite::Written);

    const ToolRun out = RunKalmoraDb({"export", "in/games.dat", "-o", "games.pgn"});
    ASSERT_EQ(out.status, 0) << out.err;
    EXPECT_EQ(out.err, "");
    const std::string pgn = ReadFileBytes("games.pgn");
    for (const char* part :
         {"[Date \"1998.05.03\"]", "{Datum: 3.5.1998} {Ausgang: 1:0}", "[White \"Müller, Hans\"]",
          "[WhiteDWZ \"1850\"]", "5. bxa8=Q Ngf6", "10. dxe5 Bxe5 11. Nxe5", "5. O-O-O O-O-O",
          "8. dxe6 *", "[Date \"1998.05.??\"]",
          "{Datum: Frühjahr 1998} {Ausgang: remis} {Nur ein Kommentar, keine Züge.}\n1/2-1/2"})
        EXPECT_NE(pgn.find(part), std::string::npos) << part << "\n" << pgn;

    const ToolRun in = RunKalmoraDb({"import", "games.pgn", "back/games.dat"});
    ASSERT_EQ(in.status, 0) << in.err;
    EXPECT_EQ(in.err, "");
    EXPECT_EQ(in.out, "back/games.dat: 4 games, 3 game files in back\n");
    ExpectSameGames("in/games.dat", "in", "back/games.dat", "back");
    // The game file written holds the moves in German notation, code page 437, CR LF.
    const std::string written = ReadFileBytes("back/prom.txt");
    EXPECT_NE(written.find("Wei\xE1:          M\x81ller, Hans\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("5.ba8:D Sgf6"), std::string::npos) << written;
    EXPECT_EQ(written.substr(written.size() - 13), "11.Se5: 1-0\r\n");
    // A text without moves comes back as the text of its game file.
    EXPECT_NE(ReadFileBytes("back/prose.txt").find("\r\n\r\nNur ein Kommentar, keine Z\x81ge.\r\n"),
              std::string::npos);
}

TEST(KalmoraDbExchange, APgnProgramAcceptsEveryMoveOfTheSampleAndItsOutputComesBack) {
    const std::string pgn_extract = PgnExtract();
    if (pgn_extract.empty())
        GTEST_SKIP() << "pgn-extract is not installed (scripts/install-deps.sh)";
    ScratchDirectory dir("kalmora-db");
    ASSERT_TRUE(dir.Ok());
    const ToolRun out = RunKalmoraDb({"export", kData + "/beispiel.dat", "-o", "sample.pgn"});
    ASSERT_EQ(out.status, 0) << out.err;
    EXPECT_EQ(out.err, "");

    // pgn-extract leaves out the moves it cannot play with only a message on
    // its error output, and exits 0 all the same: count the moves it kept.
    const ToolRun check =
        RunProgram(pgn_extract, {"-s", "--keepbroken", "--plycount", "-oreread.pgn", "sample.pgn"});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.err, "");
    const std::string reread = ReadFileBytes("reread.pgn");
    std::vector<int> counted;
    for (std::size_t at = 0; (at = reread.find("[PlyCount \"", at)) != std::string::npos; ++at)
        counted.push_back(std::stoi(reread.substr(at + 11)));
    const auto records = Load(kData + "/beispiel.dat");
    ASSERT_EQ(records.size(), 12u);
    ASSERT_EQ(counted.size(), records.size()) << reread;
    int total = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto moves = MovesOf(fs::path(kData) / records[i].GameFile.Str());
        EXPECT_EQ(counted[i], static_cast<int>(moves.size())) << records[i].GameFile.Str();
        EXPECT_GT(moves.size(), 0u);
        total += counted[i];
    }
    EXPECT_EQ(total, 577);

    const ToolRun in = RunKalmoraDb({"import", "reread.pgn", "back/sample.dat"});
    ASSERT_EQ(in.status, 0) << in.err;
    ExpectSameGames(kData + "/beispiel.dat", kData, "back/sample.dat", "back");
}

TEST(KalmoraDbExchange, ImportWritesNothingOnBadDataAndNeverOverwritesUnasked) {
    ScratchDirectory dir("kalmora-db");
    ASSERT_TRUE(dir.Ok());
    ScratchDirectory::Write("bad.pgn", "[White \"A\"]\n\n1. e4 e5\n2. Kxa1 *\n");
    ToolRun run = RunKalmoraDb({"import", "bad.pgn", "db/x.dat"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kalmora-db: bad.pgn:4: game 1: move Kxa1: no legal move fits\n");
    EXPECT_FALSE(fs::exists("db"));

    ScratchDirectory::Write("broken.pgn", "[White \"A\"]\n[Black \"B\n1. e4 *\n");
    run = RunKalmoraDb({"import", "broken.pgn", "x.dat"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kalmora-db: broken.pgn:2: a tag value without its closing '\"'\n");

    ScratchDirectory::Write("good.pgn",
                            "[White \"Anand, Viswanathan\"]\n[Black \"Carlsen, Magnus\"]\n"
                            "[Date \"2013.11.22\"]\n[Event \"" +
                                std::string(30, 'W') + "\"]\n\n1. d4 Nf6 2. c4 e6 1/2-1/2\n");
    ScratchDirectory::Write("x.dat", "old");
    run = RunKalmoraDb({"import", "good.pgn", "x.dat"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(
        run.err,
        "kalmora-db: import: x.dat exists; --force replaces it (see kalmora-db import --help)\n");
    EXPECT_EQ(ReadFileBytes("x.dat"), "old");
    run = RunKalmoraDb({"import", "good.pgn", "x.dat", "--force"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "kalmora-db: good.pgn:1: game 1: Event cut to 25 characters\n");
    const auto records = Load("x.dat");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].GameFile, "anand-carlsen-2013.txt");
    EXPECT_EQ(records[0].Result, "\xAB-\xAB");
    EXPECT_EQ(records[0].Date, "22.11.2013");
    // A second import beside it names its game file anew.
    run = RunKalmoraDb({"import", "good.pgn", "y.dat"});
    EXPECT_EQ(Load("y.dat")[0].GameFile, "anand-carlsen-2013-2.txt");
}

TEST(KalmoraDbExchange, ImportStopsAtTheLargestDatabase) {
    ScratchDirectory dir("kalmora-db");
    ASSERT_TRUE(dir.Ok());
    std::string pgn;
    for (std::size_t i = 0; i < games::kMaxGames + 2; ++i)
        pgn += "[White \"a\"]\n*\n";
    ScratchDirectory::Write("many.pgn", pgn);
    const ToolRun run = RunKalmoraDb({"import", "many.pgn", "many.dat"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kalmora-db: many.pgn:65535: game 32768: a database holds at most 32767 "
                       "games; this one and the 1 after it are left out\n");
    EXPECT_EQ(Load("many.dat").size(), games::kMaxGames);
}

TEST(KalmoraDbExchange, ExportGoesOnWithoutAMissingGameFileAndSaysSo) {
    ScratchDirectory dir("kalmora-db");
    ASSERT_TRUE(dir.Ok());
    std::vector<games::TGameRecord> records(1);
    records[0].GameFile = "weg.txt";
    ASSERT_EQ(games::WriteDatabaseFile("x.dat", records), games::DatabaseWrite::Written);
    const ToolRun run = RunKalmoraDb({"export", "x.dat"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(
        run.err,
        "kalmora-db: x.dat: record 1: game file weg.txt not found in .; the game has no moves\n");
    EXPECT_NE(run.out.find("[GameFile \"weg.txt\"]\n\n*\n"), std::string::npos) << run.out;
}

} // namespace
