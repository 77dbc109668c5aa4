// kalmora-db's PGN exchange end to end: records go out as PGN and come back
// as the same records and moves, a real PGN program reads every move of the
// sample database, and what that program writes comes back in.
#include "scratch_directory.h"
#include "tool_run.h"

#include "base/cp437.h"
#include "games/database_file.h"
#include "games/game_fields.h"
#include "games/game_list.h"
#include "kalmora_db/game_file.h"
#include "pgn/move_translation.h"
#include "tests/write_games.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace kalmora::testing;

const std::string kData = KALMORA_DATA_DIR;

// The moves of a game file in SAN; empty when it holds none.
std::vector<std::string> MovesOf(const fs::path& file) {
    const auto found = kalmora_db::ReadGameFile(ReadFileBytes(file.string()));
    const auto san = kalmora_db::GermanTreeToSan(found.moves);
    EXPECT_FALSE(san.fault) << file;
    return kalmora_db::MainLineMoves(san.moves);
}

std::vector<games::TGameRecord> Load(const std::string& file) {
    const auto read = games::ReadDatabaseFile(file);
    EXPECT_EQ(read.problem, games::DatabaseProblem::None) << file;
    return read.records;
}

// The records of both files have the same nine fields, and their game
// files the same moves.
void ExpectSameGames(const std::string& a, const fs::path& aDir, const std::string& b,
                     const fs::path& bDir) {
    const auto left = Load(a), right = Load(b);
    ASSERT_EQ(left.size(), right.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i + 1));
        for (const games::GameField& f : games::kGameFields)
            EXPECT_EQ(f.get(left[i]), f.get(right[i])) << base::cp437::ToUtf8(f.key);
        if (left[i].GameFile.Empty()) continue;
        EXPECT_EQ(MovesOf(aDir / left[i].GameFile.Str()), MovesOf(bDir / right[i].GameFile.Str()));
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
    ASSERT_EQ(WriteGames("in/games.dat", records), files::FileReplace::Replaced);

    const ToolRun out = RunKalmoraDb({"export", "in/games.dat", "-o", "games.pgn"});
    ASSERT_EQ(out.status, 0) << out.err;
    EXPECT_EQ(out.err, "");
    const std::string pgn = ReadFileBytes("games.pgn");
    for (const char* part :
         {"[Date \"1998.05.03\"]", "{Datum: 3.5.1998 | Ausgang: 1:0 | Eine Umwandlung} 1. e4",
          "[White \"M\xFCller, Hans\"]", "[WhiteDWZ \"1850\"]", "5. bxa8=Q Ngf6",
          "dxe5 Bxe5 11. Nxe5", "5. O-O-O O-O-O", "8. dxe6 *", "[Date \"1998.05.??\"]",
          // One part: the comment and the result on the next line.
          ("{Datum: Fr\xFChjahr 1998 | Ausgang: remis | Nur ein Kommentar, keine Z\xFCge.}\n"
           "1/2-1/2")})
        EXPECT_NE(pgn.find(part), std::string::npos) << part << "\n" << pgn;

    fs::create_directory("back");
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
    const std::string pgnExtract = PgnExtract();
    if (pgnExtract.empty())
        GTEST_SKIP() << "pgn-extract is not installed (scripts/install-deps.sh)";
    ScratchDirectory dir("kalmora-db");
    ASSERT_TRUE(dir.Ok());
    const ToolRun out = RunKalmoraDb({"export", kData + "/beispiel.dat", "-o", "sample.pgn"});
    ASSERT_EQ(out.status, 0) << out.err;
    EXPECT_EQ(out.err, "");

    // pgn-extract leaves out the moves it cannot play with only a message on
    // its error output, and exits 0 all the same: count the moves it kept.
    const ToolRun check =
        RunProgram(pgnExtract, {"-s", "--keepbroken", "--plycount", "-oreread.pgn", "sample.pgn"});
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

    fs::create_directory("back");
    const ToolRun in = RunKalmoraDb({"import", "reread.pgn", "back/sample.dat"});
    ASSERT_EQ(in.status, 0) << in.err;
    ExpectSameGames(kData + "/beispiel.dat", kData, "back/sample.dat", "back");
}

TEST(KalmoraDbExchange, ImportSkipsTheGamesItCannotTakeAndNeverOverwritesUnasked) {
    ScratchDirectory dir("kalmora-db");
    ASSERT_TRUE(dir.Ok());
    ScratchDirectory::Write("mixed.pgn", "[White \"A\"]\n\n1. e4 e5\n2. Kxa1 *\n\n"
                                         "[White \"B\"]\n[Black \"C\n1. e4 *\n\n"
                                         "[White \"D\"]\n\n1. d4 d5 *\n");
    ToolRun run = RunKalmoraDb({"import", "mixed.pgn", "db/x.dat"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kalmora-db: db: no such folder\n");
    EXPECT_FALSE(fs::exists("db"));
    fs::create_directory("db");
    run = RunKalmoraDb({"import", "mixed.pgn", "db/x.dat"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kalmora-db: mixed.pgn:4: game 1: move Kxa1: no legal move fits; skipped\n"
                       "kalmora-db: mixed.pgn:7: game 2: a tag value without its closing '\"'; "
                       "skipped\n");
    EXPECT_EQ(run.out, "db/x.dat: 1 games, 1 game files in db; 2 skipped\n");
    const auto imported = Load("db/x.dat");
    ASSERT_EQ(imported.size(), 1u);
    EXPECT_EQ(imported[0].WhiteName, "D");

    ScratchDirectory::Write("good.pgn",
                            "[White \"Anand, Viswanathan\"]\n[Black \"Carlsen, Magnus\"]\n"
                            "[Date \"2013.11.22\"]\n[Event \"" +
                                std::string(30, 'W') + "\"]\n\n1. d4 Nf6 2. c4 e6 1/2-1/2\n");
    ScratchDirectory::Write("x.dat", "old");
    run = RunKalmoraDb({"import", "good.pgn", "x.dat"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "kalmora-db: import: x.dat exists; --append adds to it, --force replaces it (see "
              "kalmora-db import --help)\n");
    EXPECT_EQ(ReadFileBytes("x.dat"), "old");
    run = RunKalmoraDb({"import", "good.pgn", "x.dat", "--force"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "kalmora-db: good.pgn:1: game 1: Event cut to 25 characters\n");
    const auto records = Load("x.dat");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].GameFile, "anand-carlsen-2013.txt");
    EXPECT_EQ(records[0].Result, "1/2-1/2");
    EXPECT_EQ(records[0].Date, "22.11.2013");
    // A second import beside it names its game file anew.
    run = RunKalmoraDb({"import", "good.pgn", "y.dat"});
    EXPECT_EQ(Load("y.dat")[0].GameFile, "anand-carlsen-2013-2.txt");
    // The game file keeps the whole event, and export gives it back.
    run = RunKalmoraDb({"export", "x.dat"});
    EXPECT_NE(run.out.find("[Event \"" + std::string(30, 'W') + "\"]"), std::string::npos)
        << run.out;
}

// The names of the files in a folder, in order.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(KalmoraDbExchange, ImportAddsToADatabaseAndNeverTakesAGameItHoldsAgain) {
    ScratchDirectory dir("kalmora-db");
    ASSERT_TRUE(dir.Ok());
    const std::string a = "[White \"Anderssen\"]\n[Black \"Kieseritzky\"]\n\n1. e4 e5 2. f4 *\n\n";
    const std::string b = "[White \"Morphy\"]\n[Black \"Duke\"]\n\n1. e4 e5 2. Nf3 d6 *\n\n";
    const std::string c = "[White \"Tal\"]\n[Black \"Botvinnik\"]\n\n1. d4 Nf6 *\n\n";
    // The same game as b with another comment is another game.
    const std::string b2 =
        "[White \"Morphy\"]\n[Black \"Duke\"]\n\n1. e4 e5 {Oper} 2. Nf3 d6 *\n\n";
    ScratchDirectory::Write("ab.pgn", a + b);
    ScratchDirectory::Write("bcc.pgn", b + c + c + b2);
    fs::create_directory("db");
    struct Step {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::vector<std::string> whites; // the database's games afterwards
        std::size_t files;               // the game files in db afterwards
    };
    const Step steps[] = {
        {{"import", "ab.pgn", "db/x.dat"},
         0,
         "db/x.dat: 2 games, 2 game files in db\n",
         {"Anderssen", "Morphy"},
         2},
        // Imported once more, the file adds nothing, however often.
        {{"import", "ab.pgn", "db/x.dat", "--append"},
         0,
         "db/x.dat: 2 games (0 added), 0 game files in db; 2 already in the database, not "
         "imported again\n",
         {"Anderssen", "Morphy"},
         2},
        // A game the database holds and one the same file gives twice.
        {{"import", "bcc.pgn", "db/x.dat", "--append"},
         0,
         "db/x.dat: 4 games (2 added), 2 game files in db; 2 already in the database, not "
         "imported again\n",
         {"Anderssen", "Morphy", "Tal", "Morphy"},
         4},
        // Its own export, game files named, holds nothing new either.
        {{"import", "x.pgn", "db/x.dat", "--append"},
         0,
         "db/x.dat: 4 games (0 added), 0 game files in db; 4 already in the database, not "
         "imported again\n",
         {"Anderssen", "Morphy", "Tal", "Morphy"},
         4},
        // Replaced, the database says what it leaves behind.
        {{"import", "ab.pgn", "db/x.dat", "--force"},
         0,
         "db/x.dat: 2 games, 2 game files in db; the 4 game files of the database replaced are "
         "left in db\n",
         {"Anderssen", "Morphy"},
         6},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.args[1] + " " + (step.args.size() > 3 ? step.args[3] : ""));
        if (step.args[1] == "x.pgn") {
            ASSERT_EQ(RunKalmoraDb({"export", "db/x.dat", "-o", "x.pgn"}).status, 0);
        }
        const std::vector<std::string> before =
            fs::exists("db") ? FilesIn("db") : std::vector<std::string>{};
        const ToolRun run = RunKalmoraDb(step.args);
        EXPECT_EQ(run.status, step.status) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, step.out);
        const auto records = Load("db/x.dat");
        std::vector<std::string> whites;
        for (std::size_t i = 0; i < records.size(); ++i) {
            whites.push_back(records[i].WhiteName.Str());
            EXPECT_EQ(records[i].Number, static_cast<int>(i + 1));
            EXPECT_TRUE(fs::exists("db/" + records[i].GameFile.Str())) << records[i].GameFile.Str();
        }
        EXPECT_EQ(whites, step.whites);
        const std::vector<std::string> after = FilesIn("db");
        EXPECT_EQ(after.size(), step.files + 1); // and x.dat
        // Every file that was there is there still.
        for (const std::string& name : before)
            EXPECT_TRUE(std::binary_search(after.begin(), after.end(), name)) << name;
    }

    ToolRun run = RunKalmoraDb({"import", "ab.pgn", "db/x.dat", "--append", "--force"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "kalmora-db: import: --append adds to a database, --force replaces it: not "
                       "both (see kalmora-db import --help)\n");
    // A database that is not one is left as it is.
    ScratchDirectory::Write("bad.dat", std::string(100, 'x'));
    run = RunKalmoraDb({"import", "ab.pgn", "bad.dat", "--append"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kalmora-db: bad.dat: byte 0: length 100 is not a multiple of 216\n");
    EXPECT_EQ(ReadFileBytes("bad.dat"), std::string(100, 'x'));
    // --append to a database not yet there makes it.
    run = RunKalmoraDb({"import", "ab.pgn", "new.dat", "--append"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Load("new.dat").size(), 2u);
}

TEST(KalmoraDbExchange, ImportStopsAtTheLargestDatabase) {
    ScratchDirectory dir("kalmora-db");
    ASSERT_TRUE(dir.Ok());
    std::string pgn;
    for (std::size_t i = 0; i < games::kMaxGames + 2; ++i)
        pgn += "[Event \"" + std::to_string(i) + "\"]\n*\n";
    ScratchDirectory::Write("many.pgn", pgn);
    const ToolRun run = RunKalmoraDb({"import", "many.pgn", "many.dat"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kalmora-db: many.pgn:65535: game 32768: a database holds at most 32767 "
                       "games; this one and the 1 after it are left out\n");
    EXPECT_EQ(Load("many.dat").size(), games::kMaxGames);
    // A full database still knows the games it holds: they are not left out.
    ScratchDirectory::Write("first.pgn", "[Event \"0\"]\n*\n");
    const ToolRun again = RunKalmoraDb({"import", "first.pgn", "many.dat", "--append"});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(again.out, "many.dat: 32767 games (0 added), 0 game files in .; 1 already in the "
                         "database, not imported again\n");
}

TEST(KalmoraDbExchange, ExportGoesOnWithoutAGameFileItCannotReadAndSaysSo) {
    ScratchDirectory dir("kalmora-db");
    ASSERT_TRUE(dir.Ok());
    fs::create_directory("db");
    ScratchDirectory::Write("secret", "1.e4 SECRET *\r\n");
    ScratchDirectory::Write("db/da.txt", "1.d4 *\r\n");
    const std::string secret = fs::absolute("secret").string();
    // Only a plain name in the games folder is read: never a file elsewhere.
    const std::vector<std::string> names = {"weg.txt", "../secret", secret, "./../secret", ".."};
    std::vector<games::TGameRecord> records(names.size() + 1);
    for (std::size_t i = 0; i < names.size(); ++i)
        records[i].GameFile = names[i];
    records.back().GameFile = "da.txt";
    ASSERT_EQ(WriteGames("db/x.dat", records), files::FileReplace::Replaced);
    const ToolRun run = RunKalmoraDb({"export", "db/x.dat"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kalmora-db: db/x.dat: record 1: game file weg.txt not found in db; the "
                       "game has no moves\n"
                       "kalmora-db: db/x.dat: record 2: game file ../secret is not a plain name "
                       "in db; not read, the game has no moves\n"
                       "kalmora-db: db/x.dat: record 3: game file " +
                           secret +
                           " is not a plain name in db; not read, the game has no moves\n"
                           "kalmora-db: db/x.dat: record 4: game file ./../secret is not a plain "
                           "name in db; not read, the game has no moves\n"
                           "kalmora-db: db/x.dat: record 5: game file .. is not a plain name in "
                           "db; not read, the game has no moves\n");
    EXPECT_NE(run.out.find("[GameFile \"weg.txt\"]\n\n*\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("SECRET"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("1. d4 *"), std::string::npos) << run.out;
    const ToolRun check = RunKalmoraDb({"check", "db/x.dat"});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find("record 2, byte 382: game file ../secret is not a plain name in the "
                             "games folder\n"),
              std::string::npos)
        << check.out;
}

} // namespace

namespace {

// Games of the kinds PGN files in the wild hold, written the way
// pgn-extract normalises them, and the same with games that cannot be
// imported among them.
const std::string kGoodGames =
    "[Event \"Open\"]\n[Site \"Beograd SRB\"]\n[Date \"2001.03.04\"]\n[Round \"3.1\"]\n"
    "[White \"Ivanovic, Bozidar\"]\n[Black \"Karpov, Anatoly\"]\n[Result \"1/2-1/2\"]\n"
    "[Annotator \"X\"]\n[BlackElo \"2690\"]\n[ECO \"C42\"]\n[TimeControl \"40/7200\"]\n"
    "[WhiteElo \"2500\"]\n\n"
    "{A comment before the first move} 1. e4 e5 2. Nf3 Nf6 $1 {Petrov} (2... Nc6 3.\n"
    "Bb5 (3. Bc4 Bc5) 3... a6) 3. Nxe5 d6 4. Nf3 Nxe4 $14 5. d4 1/2-1/2\n\n"
    "[Event \"Endgame\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n[Round \"?\"]\n[White \"?\"]\n"
    "[Black \"?\"]\n[Result \"1-0\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 0 40\"]\n"
    "[SetUp \"1\"]\n\n40... Kd7 41. e4 Ke6 42. Kf2 {wins} 1-0\n\n";
const std::string kBadGames = "[Event \"Broken\"]\n[White \"A\"]\n\n1. e4 e5 2. Ke3 *\n\n"
                              "[Event \"Broken tag\n1. d4 *\n\n";

std::string Normalised(const std::string& pgnExtract, const std::string& file) {
    const ToolRun run = RunProgram(pgnExtract, {"-s", "-onormalised.pgn", file});
    EXPECT_EQ(run.status, 0) << run.err;
    return ReadFileBytes("normalised.pgn");
}

// Our PGN without the GameFile tags, which only say where a game was kept.
void WithoutGameFileTags(const std::string& from, const std::string& to) {
    const std::string text = ReadFileBytes(from);
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        if (text.compare(start, 11, "[GameFile \"") != 0) out += text.substr(start, end - start);
        start = end;
    }
    ScratchDirectory::Write(to, out);
}

} // namespace

TEST(KalmoraDbExchange, PgnComesBackAsPgnExtractReadsItAndTheDatabaseAsItWas) {
    const std::string pgnExtract = PgnExtract();
    if (pgnExtract.empty())
        GTEST_SKIP() << "pgn-extract is not installed (scripts/install-deps.sh)";
    ScratchDirectory dir("kalmora-db");
    ASSERT_TRUE(dir.Ok());
    ScratchDirectory::Write("good.pgn", kGoodGames);
    ScratchDirectory::Write("mixed.pgn", kBadGames + kGoodGames);
    fs::create_directory("a");
    ToolRun run = RunKalmoraDb({"import", "mixed.pgn", "a/x.dat"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "a/x.dat: 2 games, 2 game files in a; 2 skipped\n");
    // The game without an Opening tag is named as "Zugeingabe" names it.
    const auto records = Load("a/x.dat");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Opening, "Russisch");
    EXPECT_EQ(records[1].Opening, "");
    run = RunKalmoraDb({"export", "a/x.dat", "-o", "a.pgn"});
    ASSERT_EQ(run.status, 0) << run.err;
    WithoutGameFileTags("a.pgn", "plain.pgn");
    EXPECT_EQ(Normalised(pgnExtract, "plain.pgn"), Normalised(pgnExtract, "good.pgn"));

    // Database to PGN to database: the same bytes, records and game files.
    fs::create_directory("b");
    run = RunKalmoraDb({"import", "a.pgn", "b/x.dat"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFileBytes("a/x.dat"), ReadFileBytes("b/x.dat"));
    for (const auto& entry : fs::directory_iterator("a")) {
        if (entry.path().extension() != ".txt") continue;
        EXPECT_EQ(ReadFileBytes(entry.path().string()),
                  ReadFileBytes(("b" / entry.path().filename()).string()))
            << entry.path();
    }
}

TEST(KalmoraDbExchange, FollowsTheConventionsOfACommandLineTool) {
    ScratchDirectory dir("kalmora-db");
    ASSERT_TRUE(dir.Ok());
    ScratchDirectory::Write("good.pgn", kGoodGames);
    const std::string tool = KALMORA_DB_BINARY;
    // "-" is the standard input for import and the standard output for export.
    ToolRun run = RunProgram("/bin/sh", {"-c", "'" + tool + "' import - x.dat < good.pgn"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Load("x.dat").size(), 2u);
    run = RunKalmoraDb({"export", "x.dat", "-o", "-"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.substr(0, 15), "[Event \"Open\"]\n");
    // Write errors and missing folders are named, never success; big.dat's
    // games fail while the database is still read.
    ASSERT_EQ(WriteGames("big.dat", std::vector<games::TGameRecord>(1000)),
              files::FileReplace::Replaced);
    for (const std::string& command : std::vector<std::string>{
             "export x.dat", "export big.dat", "openings Span --texts-dir " + kData}) {
        std::string line = "'" + tool + "' ";
        line += command;
        line += " > /dev/full";
        run = RunProgram("/bin/sh", {"-c", line});
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_EQ(run.err, "kalmora-db: standard output: No space left on device\n") << command;
    }
    for (const char* database : {"x.dat", "big.dat"}) {
        run = RunKalmoraDb({"export", database, "-o", "/dev/full"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "kalmora-db: /dev/full: No space left on device\n") << database;
    }
    run = RunKalmoraDb({"export", "x.dat", "-o", "missing/x.pgn"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kalmora-db: missing/x.pgn: missing: no such folder\n");
    run = RunKalmoraDb({"import", "good.pgn", "y.dat", "--games-dir", "missing"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kalmora-db: missing: no such folder\n");
    EXPECT_FALSE(fs::exists("missing"));
    EXPECT_FALSE(fs::exists("y.dat"));
    // No progress line when the error stream is no terminal.
    run = RunKalmoraDb({"import", "good.pgn", "z.dat"});
    EXPECT_EQ(run.err.find('\r'), std::string::npos);
}

TEST(KalmoraDbExchange, TenThousandGamesWithoutNamesGetAGameFileEach) {
    ScratchDirectory dir("kalmora-db");
    ASSERT_TRUE(dir.Ok());
    std::string pgn;
    for (int i = 0; i < 10001; ++i)
        pgn += "[Round \"" + std::to_string(i) + "\"]\n1. e4 *\n";
    ScratchDirectory::Write("many.pgn", pgn);
    fs::create_directory("games");
    const ToolRun run = RunKalmoraDb({"import", "many.pgn", "many.dat", "--games-dir", "games"});
    EXPECT_EQ(run.status, 0) << run.err;
    const auto records = Load("many.dat");
    ASSERT_EQ(records.size(), 10001u);
    EXPECT_EQ(records.back().GameFile, "partie-10001.txt");
    EXPECT_TRUE(fs::exists("games/partie-10001.txt"));
}

TEST(KalmoraDbExchange, PgnExtractsOwnOpeningFileComesBackAsItReadsIt) {
    const std::string pgnExtract = PgnExtract();
    const std::string eco = "/usr/share/pgn-extract/eco.pgn";
    if (pgnExtract.empty() || !fs::exists(eco))
        GTEST_SKIP() << "pgn-extract is not installed (scripts/install-deps.sh)";
    ScratchDirectory dir("kalmora-db");
    ASSERT_TRUE(dir.Ok());
    fs::create_directory("db");
    ToolRun run = RunKalmoraDb({"import", eco, "db/eco.dat"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "db/eco.dat: 2014 games, 2014 game files in db\n");
    run = RunKalmoraDb({"export", "db/eco.dat", "-o", "back.pgn"});
    ASSERT_EQ(run.status, 0) << run.err;
    WithoutGameFileTags("back.pgn", "plain.pgn");
    std::string back = Normalised(pgnExtract, "plain.pgn");
    // The file's own opening comment, which pgn-extract leaves out, stays
    // with the first game here.
    const std::size_t comment = back.find("\n{ A PGN file of ECO");
    ASSERT_NE(comment, std::string::npos) << back.substr(0, 800);
    back.erase(comment + 1, back.find("}\n", comment) + 3 - (comment + 1));
    EXPECT_EQ(back, Normalised(pgnExtract, eco));
}
