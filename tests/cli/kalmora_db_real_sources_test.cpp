// Real PGN from chess packages of the npm registry (test games, a
// benchmark, documentation samples, a lichess viewer's demo games), fetched
// once into the build folder: each file, as pgn-extract reads it, imports
// with no game lost for its moves, its export holds the same games move for
// move as pgn-extract reads them, and the export imports as the same
// database and game files.
#include "scratch_directory.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace kalmora::testing;

const char* const kPgnExtract = "/usr/games/pgn-extract";

// The PGN files of the cache, fetched first where they are not there yet.
std::vector<fs::path> RealSources(std::string& fetchLog) {
    const fs::path cache = fs::path(KALMORA_DB_BINARY).parent_path() / "real-pgn";
    const ToolRun fetch = RunProgram(
        "/bin/bash", {std::string(KALMORA_SOURCE_DIR) + "/tests/cli/fetch_real_pgn.sh", cache});
    fetchLog = fetch.out + fetch.err;
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(cache, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".pgn") files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

// The movetexts of the games as pgn-extract writes them without comments,
// each on one line; "*" for a game without moves, which it writes without.
std::vector<std::string> Movetexts(const std::string& file) {
    const ToolRun run = RunProgram(kPgnExtract, {"-s", "-C", "-w100000", file});
    std::vector<std::string> out;
    std::istringstream lines(run.out);
    bool inTags = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("[Event ")) {
            out.emplace_back("*");
            inTags = true;
        } else if (!line.empty() && line.front() != '[' && inTags) {
            out.back() = line;
            inTags = false;
        }
    }
    return out;
}

void ExpectSameFolders(const fs::path& a, const fs::path& b) {
    for (const auto& entry : fs::directory_iterator(a))
        EXPECT_EQ(ReadFileBytes(entry.path().string()),
                  ReadFileBytes((b / entry.path().filename()).string()))
            << entry.path();
}

TEST(KalmoraDbRealSources, EveryGameComesBackAsPgnExtractReadsIt) {
    if (!fs::exists(kPgnExtract))
        GTEST_SKIP() << "pgn-extract is not installed (scripts/install-deps.sh)";
    std::string fetchLog;
    const std::vector<fs::path> sources = RealSources(fetchLog);
    if (sources.empty()) GTEST_SKIP() << "no real PGN at hand: " << fetchLog;
    if (!fetchLog.empty()) std::cout << fetchLog;
    // All files as pgn-extract reads them, in one.
    ScratchDirectory dir("kalmora-db");
    ASSERT_TRUE(dir.Ok());
    std::vector<std::string> extract = {"-s", "-osource.pgn"};
    for (const fs::path& source : sources)
        extract.push_back(source.string());
    ASSERT_EQ(RunProgram(kPgnExtract, extract).status, 0);
    fs::create_directory("a");
    const ToolRun in = RunKalmoraDb({"import", "source.pgn", "a/x.dat"});
    ASSERT_LE(in.status, 1) << in.err;
    std::istringstream errors(in.err);
    for (std::string line; std::getline(errors, line);) {
        // pgn-extract plays every move: a game skipped for one is lost.
        if (line.ends_with("; skipped")) {
            EXPECT_EQ(line.find(": move "), std::string::npos) << line;
        }
    }
    const ToolRun out = RunKalmoraDb({"export", "a/x.dat", "-o", "out.pgn"});
    ASSERT_EQ(out.status, 0) << out.err;

    // Game for game, but those skipped and those already imported; a game
    // without moves pgn-extract may leave out.
    std::vector<std::string> read = Movetexts("source.pgn");
    std::vector<std::string> written = Movetexts("out.pgn");
    std::erase(read, "*");
    std::erase(written, "*");
    std::size_t next = 0;
    for (const std::string& movetext : read)
        if (next < written.size() && written[next] == movetext) ++next;
    EXPECT_EQ(next, written.size()) << (next < written.size() ? written[next] : "");
    std::cout << sources.size() << " files, " << read.size() << " games with moves read, "
              << written.size() << " written\n";
    EXPECT_GT(written.size(), 0u);

    fs::create_directory("b");
    const ToolRun back = RunKalmoraDb({"import", "out.pgn", "b/x.dat"});
    ASSERT_EQ(back.status, 0) << back.err;
    ExpectSameFolders("a", "b");
}

} // namespace
