// What kalmora-db writes for other chess programs is ISO 8859-1, PGN's own
// encoding, unless --encoding utf-8 asks for UTF-8; and ChessX, which reads
// every PGN as ISO 8859-1, shows the German letters of an export as they are.
#include "scratch_directory.h"
#include "tool_run.h"

#include "games/database_file.h"
#include "games/game_fields.h"
#include "tests/write_games.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace kalmora::testing;

const std::string kData = KALMORA_DATA_DIR;

// Two games: one whose every letter ISO 8859-1 has, one with "∞", which it
// lacks; code page 437.
void WriteDatabase() {
    ScratchDirectory::Write("koenig.txt", "Der L\x84ufer geht zur\x81"
                                          "ck.\r\n\r\n"
                                          "1.e4 d5 2.ed5: Dd5: *\r\n");
    std::vector<games::TGameRecord> records(2);
    records[0].Event = "K\x94nigsgambit-Turnier";
    records[0].WhiteName = "M\x81ller, Hans";
    records[0].BlackName = "Wei\xE1";
    records[0].GameFile = "koenig.txt";
    records[1].Event = "Stellung \xEC";
    ASSERT_EQ(WriteGames("x.dat", records), files::FileReplace::Replaced);
}

TEST(KalmoraDbEncoding, PgnGoesOutAsIso8859_1UnlessUtf8IsAskedFor) {
    ScratchDirectory dir("kalmora-db");
    ASSERT_TRUE(dir.Ok());
    WriteDatabase();
    const std::string latin1 = "[White \"M\xFCller, Hans\"]";
    const std::string utf8 = "[White \"M\xC3\xBCller, Hans\"]";
    const std::string misfit = "kalmora-db: x.dat: record 2: \xE2\x88\x9E has no ISO 8859-1 "
                               "form; the game is written in UTF-8\n";
    struct Case {
        std::vector<std::string> options;
        std::string white; // the first game's White tag
        std::string err;
    };
    const Case cases[] = {
        {{}, latin1, misfit},
        {{"--encoding", "ISO-8859-1"}, latin1, misfit},
        {{"--encoding", "latin1"}, latin1, misfit},
        {{"--encoding", "utf-8"}, utf8, ""},
        {{"--encoding", "UTF8"}, utf8, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.empty() ? "default" : c.options[1]);
        std::vector<std::string> args = {"export", "x.dat", "-o", "x.pgn"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ToolRun run = RunKalmoraDb(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, c.err);
        const std::string pgn = ReadFileBytes("x.pgn");
        EXPECT_NE(pgn.find(c.white), std::string::npos) << pgn;
        // The game that does not fit is UTF-8 in every encoding.
        EXPECT_NE(pgn.find("[Event \"Stellung \xE2\x88\x9E\"]"), std::string::npos) << pgn;
    }

    // The file that mixes both comes back as the same records.
    ASSERT_EQ(RunKalmoraDb({"export", "x.dat", "-o", "x.pgn"}).status, 0);
    fs::create_directory("back");
    const ToolRun back = RunKalmoraDb({"import", "x.pgn", "back/x.dat"});
    EXPECT_EQ(back.status, 0) << back.err;
    const auto before = games::ReadDatabaseFile("x.dat").records;
    const auto after = games::ReadDatabaseFile("back/x.dat").records;
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        for (const games::GameField& f : games::kGameFields)
            EXPECT_EQ(f.get(before[i]), f.get(after[i])) << i;
    EXPECT_NE(ReadFileBytes("back/koenig.txt")
                  .find("Der L\x84ufer geht zur\x81"
                        "ck."),
              std::string::npos);

    // The openings, from texts that fit, likewise.
    ToolRun run = RunKalmoraDb({"openings", "Koen", "--texts-dir", kData});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("[Event \"K\xF6nigsgambit\"]", 0), 0u) << run.out.substr(0, 40);
    run = RunKalmoraDb({"openings", "Koen", "--texts-dir", kData, "--encoding", "utf-8"});
    EXPECT_EQ(run.out.rfind("[Event \"K\xC3\xB6nigsgambit\"]", 0), 0u) << run.out.substr(0, 40);

    for (const char* command : {"export", "openings"}) {
        run = RunKalmoraDb({command, "x.dat", "--encoding", "ascii"});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err,
                  std::string("kalmora-db: ") + command +
                      ": --encoding takes iso-8859-1 or utf-8, not ascii (see kalmora-db " +
                      command + " --help)\n");
    }
}

// Opens the PGN file in ChessX on a virtual screen of its own, copies the
// game it shows with "Copy PGN" (Ctrl+C) and writes what ChessX read, as
// UTF-8, to copied.pgn. It waits until the moves have come.
constexpr const char* kChessXCopy = R"sh(
export HOME="$PWD/home"
mkdir -p "$HOME/.config/chessx"
# No question about downloading a database of games.
printf '[%%General]\nBuiltinDbInstalled=true\n' > "$HOME/.config/chessx/chessx.ini"
# The server takes a free display itself and names it; ready once it answers.
start_server() {
    rm -f display.txt
    Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3> display.txt 2>> xvfb.log &
    xvfb=$!
    for i in $(seq 1 100); do
        [ -s display.txt ] && break
        sleep 0.1
    done
    export DISPLAY=":$(cat display.txt)"
    for i in $(seq 1 50); do
        xdotool getdisplaygeometry > /dev/null 2>&1 && return 0
        kill -0 "$xvfb" 2> /dev/null || return 1
        sleep 0.1
    done
    return 1
}
copy() {
    /usr/games/chessx "$1" >> chessx.log 2>&1 &
    chessx=$!
    for i in $(seq 1 160); do
        kill -0 "$chessx" 2> /dev/null || break
        window=$(xdotool search --onlyvisible --name ChessX 2>/dev/null | head -n 1)
        if [ -n "$window" ] && xdotool windowfocus --sync "$window" 2>/dev/null; then
            xdotool key ctrl+c
            if timeout 2 xclip -o -selection clipboard -t UTF8_STRING > copied.pgn 2>/dev/null &&
                grep -q exd5 copied.pgn; then
                break
            fi
        fi
        sleep 0.25
    done
    kill "$chessx" 2> /dev/null
    wait "$chessx" 2> /dev/null
}
# Another test's server may take the same display in the same moment.
for attempt in 1 2 3; do
    start_server && copy "$1"
    kill "$xvfb" 2> /dev/null
    wait "$xvfb" 2> /dev/null
    grep -q exd5 copied.pgn 2> /dev/null && break
done
exit 0
)sh";

TEST(KalmoraDbEncoding, ChessXShowsTheGermanLettersOfAnExport) {
    for (const char* tool :
         {"/usr/games/chessx", "/usr/bin/Xvfb", "/usr/bin/xdotool", "/usr/bin/xclip"})
        if (!fs::exists(tool))
            GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs ChessX, "
                         << "Xvfb, xdotool and xclip)";
    ScratchDirectory dir("kalmora-db");
    ASSERT_TRUE(dir.Ok());
    WriteDatabase();
    ASSERT_EQ(RunKalmoraDb({"export", "x.dat", "-o", "x.pgn"}).status, 0);
    ScratchDirectory::Write("copy.sh", kChessXCopy);
    const ToolRun run = RunProgram("timeout", {"90", "sh", "copy.sh", "x.pgn"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string copied = ReadFileBytes("copied.pgn");
    ASSERT_NE(copied.find("exd5"), std::string::npos)
        << "ChessX gave no game: " << copied << ReadFileBytes("chessx.log")
        << ReadFileBytes("xvfb.log");
    for (const char* text : {"[Event \"K\xC3\xB6nigsgambit-Turnier\"]",
                             "[White \"M\xC3\xBCller, Hans\"]", "[Black \"Wei\xC3\x9F\"]",
                             "Der L\xC3\xA4ufer geht zur\xC3\xBC"
                             "ck."})
        EXPECT_NE(copied.find(text), std::string::npos) << text << "\n" << copied;
}

} // namespace
