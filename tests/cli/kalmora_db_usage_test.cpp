// kalmora-db from the command line: help, usage errors and their exit
// codes, list, and check on damaged files.
#include "scratch_directory.h"
#include "tool_run.h"

#include "games/database_file.h"
#include "tests/write_games.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace kalmora::testing;

const std::string kSample = std::string(KALMORA_DATA_DIR) + "/beispiel.dat";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

TEST(KalmoraDbUsage, HelpOnEachCommandAndOneLineErrorsWithTheirExitCodes) {
    ScratchDirectory dir("kalmora-db");
    ASSERT_TRUE(dir.Ok());
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* out; // a part of the standard output
        const char* err; // the whole error output
    };
    const Case cases[] = {
        {{"--help"}, 0, "Usage: kalmora-db COMMAND", ""},
        {{"--version"}, 0, "kalmora-db " KALMORA_VERSION "\n", ""},
        {{"list", "--help"}, 0, "Usage: kalmora-db list FILE", ""},
        {{"check", "--help"}, 0, "Usage: kalmora-db check FILE", ""},
        {{"export", "--help"}, 0, "Usage: kalmora-db export FILE", ""},
        {{"import", "--help"}, 0, "Usage: kalmora-db import IN.pgn FILE", ""},
        {{"import", "a.pgn", "b.dat", "--help"}, 0, "--force", ""},
        {{}, 2, "", nullptr},
        {{"frob"}, 2, "", "kalmora-db: unknown command frob (see kalmora-db --help)\n"},
        {{"list"}, 2, "", "kalmora-db: list: missing arguments (see kalmora-db list --help)\n"},
        {{"list", "a", "b"},
         2,
         "",
         "kalmora-db: list: too many arguments (see kalmora-db list --help)\n"},
        {{"export", "a", "-o"},
         2,
         "",
         "kalmora-db: export: -o needs a value (see kalmora-db export --help)\n"},
        {{"list", "--force", "a"},
         2,
         "",
         "kalmora-db: list: unknown option --force (see kalmora-db list --help)\n"},
        {{"list", "missing.dat"}, 1, "", "kalmora-db: missing.dat: No such file or directory\n"},
        {{"export", "."}, 1, "", "kalmora-db: .: not a regular file\n"},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const auto& a : c.args)
            name += a + " ";
        SCOPED_TRACE(name);
        const ToolRun run = RunKalmoraDb(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
        if (c.err)
            EXPECT_EQ(run.err, c.err);
        else
            EXPECT_NE(run.err.find("Usage:"), std::string::npos);
    }
}

TEST(KalmoraDbUsage, ListShowsEveryRecordInUtf8) {
    const ToolRun run = RunKalmoraDb({"list", kSample});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0].substr(0, 9), "No  Event");
    EXPECT_EQ(lines[4].substr(0, 26), "4   Paris, in der Oper    ");
    for (const char* part :
         {"1858", "1-0", "Paul Morphy", "Braunschweig/Isouard", "Philidor", "oper1858.txt"})
        EXPECT_NE(lines[4].find(part), std::string::npos) << part;
    EXPECT_NE(lines[2].find("Königsgambit"), std::string::npos);
}

TEST(KalmoraDbUsage, ListShowsRatingsBesideTheNames) {
    ScratchDirectory dir("kalmora-db");
    ASSERT_TRUE(dir.Ok());
    std::vector<games::TGameRecord> records(1);
    records[0].WhiteName = "Wei\xE1";
    records[0].WhiteRating = "2100";
    records[0].BlackName = "Schwarz";
    ASSERT_EQ(WriteGames("r.dat", records), files::FileReplace::Replaced);
    const ToolRun run = RunKalmoraDb({"list", "r.dat"});
    ASSERT_EQ(Lines(run.out).size(), 2u);
    EXPECT_NE(Lines(run.out)[1].find("Weiß (2100)  Schwarz"), std::string::npos) << run.out;
}

TEST(KalmoraDbCheck, ASoundFilePassesAndEachDamageIsNamedWithRecordAndByte) {
    ScratchDirectory dir("kalmora-db");
    ASSERT_TRUE(dir.Ok());
    ScratchDirectory::Write("a.txt", "1.e4 *\r\n");
    std::vector<games::TGameRecord> records(2);
    records[0].GameFile = "a.txt";
    records[1].GameFile = "A.TXT"; // found the way the program finds it
    const auto sound = games::EncodeDatabase(records);
    struct Case {
        const char* what;
        std::size_t at; // the byte to change, or the length to cut to
        int value;      // -1: cut the file there
        const char* out;
    };
    const Case cases[] = {
        {"sound", 0, -2, "f.dat: sound, 2 records\n"},
        {"cut", 300, -1,
         "f.dat: record 2, byte 216: length 300 is not a multiple of 216 (84 bytes over)\n"},
        {"length byte", 216 + 78, 30,
         "f.dat: record 2, byte 294: length byte 30 of Eröffnung beyond its capacity of 25\n"},
        {"number", 210, 2, "f.dat: record 1, byte 210: number 2, expected 1\n"},
        {"game file", 216 + 167, 'b',
         "f.dat: record 2, byte 382: game file b.TXT does not exist\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes(sound.begin(), sound.end());
        if (c.value == -1)
            bytes.resize(c.at);
        else if (c.value >= 0)
            bytes[c.at] = static_cast<char>(c.value);
        ScratchDirectory::Write("f.dat", bytes);
        const ToolRun run = RunKalmoraDb({"check", "f.dat"});
        EXPECT_EQ(run.status, c.value == -2 ? 0 : 1);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
    }
    std::filesystem::create_directory("games");
    std::filesystem::rename("a.txt", "games/a.txt");
    ScratchDirectory::Write("f.dat", std::string(sound.begin(), sound.end()));
    EXPECT_EQ(RunKalmoraDb({"check", "f.dat"}).status, 1);
    EXPECT_EQ(RunKalmoraDb({"check", "f.dat", "--games-dir", "games"}).status, 0);
}

TEST(KalmoraDbCheck, TheSampleDatabaseIsSound) {
    const ToolRun run = RunKalmoraDb({"check", kSample});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, kSample + ": sound, 12 records\n");
}

} // namespace
