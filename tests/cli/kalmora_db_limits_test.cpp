// kalmora-db under a file-size limit (ulimit -f): every write that does not
// fit is named on the error output, and a file written in place keeps its
// old contents.
#include "scratch_directory.h"
#include "tool_run.h"

#include "games/database_file.h"
#include "tests/write_games.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using namespace kalmora::testing;

// kalmora-db run by the shell under a limit of 1,024 bytes.
ToolRun UnderLimit(const std::string& arguments) {
    return RunProgram("/bin/sh",
                      {"-c", "ulimit -f 2; " + ShellQuoted(KALMORA_DB_BINARY) + " " + arguments});
}

TEST(KalmoraDbLimits, AWriteThatDoesNotFitIsNamedAndAFileInPlaceKeepsItsContents) {
    ScratchDirectory dir("kalmora-db-limits");
    ASSERT_TRUE(dir.Ok());
    std::vector<games::TGameRecord> records(20);
    for (auto& record : records)
        record.Event = "Ein Turnier mit einem langen Namen";
    ASSERT_EQ(WriteGames("x.dat", records), files::FileReplace::Replaced);

    ToolRun run = UnderLimit("export x.dat > out.pgn");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kalmora-db: standard output: File too large\n");

    // A second name makes the export write the file in place.
    ScratchDirectory::Write("old.pgn", "alt");
    ASSERT_EQ(::link("old.pgn", "other-name.pgn"), 0);
    run = UnderLimit("export x.dat -o old.pgn");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kalmora-db: old.pgn: File too large\n");
    EXPECT_EQ(ReadFileBytes("old.pgn"), "alt");
}

} // namespace
