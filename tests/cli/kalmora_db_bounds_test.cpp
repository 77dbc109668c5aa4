// kalmora-db takes bounded memory whatever the size of what it reads: a
// huge game, game file or opening text is named and left out, under a
// limit of the address space that a few such inputs read whole would pass
// many times over.
#include "scratch_directory.h"
#include "tests/under_asan.h"
#include "tool_run.h"

#include "files/safe_file.h"
#include "games/database_file.h"
#include "tests/write_games.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace kalmora::testing;

// 128 MB of address space: the program and its libraries take some 20 MB.
ToolRun UnderMemoryLimit(const std::string& arguments) {
    return RunProgram(
        "/bin/sh", {"-c", "ulimit -v 131072; " + ShellQuoted(KALMORA_DB_BINARY) + " " + arguments});
}

// A movetext of `bytes` in lines: the same knight moves again and again,
// with a NAG and a comment on each.
std::string LongMoves(std::size_t bytes, bool german) {
    std::string text;
    for (int n = 1; text.size() < bytes; n += 2)
        text += std::to_string(n) + (german ? ".Sf3 $1 Sf6 {ein Zug} " : ". Nf3 $1 Nf6 {a move} ") +
                std::to_string(n + 1) + (german ? ".Sg1 Sg8\r\n" : ". Ng1 Ng8\n");
    return text;
}

TEST(KalmoraDbBounds, AHugeGameGameFileOrTextIsNamedAndLeftOut) {
#ifdef KALMORA_UNDER_ASAN
    GTEST_SKIP() << "AddressSanitizer's shadow memory fits under no limit of the address space";
#endif
    ScratchDirectory dir("kalmora-db");
    ASSERT_TRUE(dir.Ok());
    // A game of 3 MB between two small ones; a game of 9,000 NAGs in 27 KB.
    const std::string small = "[White \"A\"]\n\n1. e4 e5 *\n\n";
    ScratchDirectory::Write("huge.pgn", small + "[White \"B\"]\n\n" + LongMoves(3u << 20, false) +
                                            "*\n\n[White \"C\"]\n\n1. d4 *\n");
    std::string nags = "[White \"D\"]\n\n1. e4";
    for (int i = 0; i < 9000; ++i)
        nags += " $1";
    ScratchDirectory::Write("nags.pgn", nags + " *\n");
    // A game file of 32 MB, and an opening text of 16 MB.
    std::vector<games::TGameRecord> records(2);
    records[0].GameFile = "lang.txt";
    records[1].WhiteName = "E";
    ASSERT_EQ(WriteGames("long.dat", records), files::FileReplace::Replaced);
    ScratchDirectory::Write("lang.txt", LongMoves(32u << 20, true));
    std::filesystem::create_directory("texts");
    ScratchDirectory::Write("texts/Span", LongMoves(16u << 20, true));

    struct Case {
        std::string arguments;
        int status;
        std::string err;
        std::string out; // the start of what it writes
    };
    const Case cases[] = {
        {"import huge.pgn huge.dat", 1,
         "kalmora-db: huge.pgn:5: game 2: longer than 128 KB, the most a game may take; "
         "skipped\n",
         "huge.dat: 2 games"},
        {"import nags.pgn nags.dat", 1,
         "kalmora-db: nags.pgn:3: game 1: more than 8000 moves, NAGs, comments and variations, "
         "the most a game may have; skipped\n",
         "nags.dat: 0 games"},
        {"export long.dat", 1,
         "kalmora-db: ./lang.txt: longer than 128 KB, the most a game may take; the game has no "
         "moves\n",
         "[Event \"?\"]"},
        {"openings Span --texts-dir texts", 1,
         "kalmora-db: texts/Span: longer than 32 KB, the most an opening text may take; not "
         "written\n",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = UnderMemoryLimit(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out.substr(0, c.out.size()), c.out);
    }
    // The games beside the huge one are there, and the export goes on past
    // the huge game file.
    EXPECT_EQ(games::ReadDatabaseFile("huge.dat").records.size(), 2u);
    EXPECT_NE(UnderMemoryLimit("export long.dat").out.find("[White \"E\"]"), std::string::npos);
}

} // namespace
