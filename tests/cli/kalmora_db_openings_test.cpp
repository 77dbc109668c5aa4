// kalmora-db openings end to end: every shipped text goes out as PGN that
// a real PGN program reads without a complaint, and every move line of the
// texts is a line of that PGN: none lost, none made up.
#include "scratch_directory.h"
#include "tool_run.h"

#include "base/cp437.h"
#include "chess/move_text.h"
#include "chess/notation.h"
#include "openings/catalogue.h"
#include "pgn/text_encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace kalmora::testing;

const std::string kData = KALMORA_DATA_DIR;

std::string PgnExtract() {
    for (const char* path : {"/usr/games/pgn-extract", "/usr/bin/pgn-extract"})
        if (fs::exists(path)) return path;
    return {};
}

using Line = std::vector<std::string>; // SAN from the starting position

// The lines of pgn-extract's output, one game each, by their Event tag.
std::map<std::string, std::vector<Line>> LinesByEvent(const std::string& pgn) {
    std::map<std::string, std::vector<Line>> out;
    std::istringstream in(pgn);
    std::string row, event;
    while (std::getline(in, row)) {
        if (row.rfind("[Event \"", 0) == 0) {
            event = row.substr(8, row.size() - 10);
            continue;
        }
        if (row.empty() || row[0] == '[') continue;
        Line line;
        std::istringstream words(row);
        std::string word;
        while (words >> word)
            if (!std::isdigit(static_cast<unsigned char>(word[0])) && word != "*")
                line.push_back(word);
        out[event].push_back(line);
    }
    return out;
}

Line SanOf(const std::vector<chess::Move>& path) {
    Line line;
    chess::Position position;
    for (const chess::Move& move : path) {
        line.push_back(chess::SanOf(position, move));
        position.Apply(move);
    }
    return line;
}

bool IsPrefix(const Line& a, const Line& b) {
    return a.size() <= b.size() && std::equal(a.begin(), a.end(), b.begin());
}

TEST(KalmoraDbOpenings, EveryLineOfEveryTextIsALineOfPgnThatAPgnProgramReads) {
    const std::string pgnExtract = PgnExtract();
    if (pgnExtract.empty())
        GTEST_SKIP() << "pgn-extract is not installed (scripts/install-deps.sh)";
    ScratchDirectory dir("kalmora-db");
    ASSERT_TRUE(dir.Ok());
    const ToolRun run = RunKalmoraDb({"openings", "-o", "kalmora.pgn", "--texts-dir", kData});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Every game, the model games too, has the ECO code of its text's
    // defining moves.
    const std::string pgn = ReadFileBytes("kalmora.pgn");
    auto count = [&](const std::string& tag) {
        std::size_t n = 0;
        for (std::size_t at = 0; (at = pgn.find(tag, at)) != std::string::npos; ++at)
            ++n;
        return n;
    };
    EXPECT_EQ(count("[ECO \""), count("[Event \""));

    // pgn-extract drops what it cannot read with only a message on its
    // error output and exits 0 all the same: each variation becomes a game
    // of its own, so every move it kept can be compared.
    const ToolRun split = RunProgram(pgnExtract, {"-s", "-C", "-N", "--splitvariants", "-w",
                                                  "100000", "-osplit.pgn", "kalmora.pgn"});
    EXPECT_EQ(split.status, 0);
    EXPECT_EQ(split.err, "");
    const auto pgnLines = LinesByEvent(ReadFileBytes("split.pgn"));

    int textLines = 0, written = 0, within = 0;
    for (const openings::CatalogueEntry& entry : openings::kCatalogue) {
        const std::string code(entry.file);
        SCOPED_TRACE(code);
        const auto report = chess::ReadMoveText(ReadFileBytes((fs::path(kData) / code).string()));
        ASSERT_FALSE(report.error);
        // The PGN is ISO 8859-1.
        const auto found =
            pgnLines.find(kalmora_db::Utf8ToLatin1(base::cp437::ToUtf8(entry.text)).text);
        ASSERT_NE(found, pgnLines.end());
        const std::vector<Line>& lines = found->second;
        std::set<Line> ends; // the text's lines that are a line of the PGN
        for (const chess::PlayedSequence& s : report.sequences) {
            const Line line = SanOf(s.path);
            bool inside = false;
            for (const Line& pgnLine : lines) {
                if (pgnLine == line) ends.insert(line);
                inside = inside || IsPrefix(line, pgnLine);
            }
            EXPECT_TRUE(inside) << s.firstLine << ": " << base::cp437::ToUtf8(s.moves)
                                << " is no line of the PGN";
        }
        // Every line of the PGN ends where a line of the text ends.
        EXPECT_EQ(ends.size(), lines.size());
        textLines += static_cast<int>(report.sequences.size());
        written += static_cast<int>(lines.size());
        within += static_cast<int>(report.sequences.size() - ends.size());
    }
    // The lines of the texts: those the PGN shows as lines and variations,
    // and those that lie within one of them.
    EXPECT_EQ(textLines, written + within);
    EXPECT_EQ(run.out, "kalmora.pgn: " + std::to_string(2 * openings::kCatalogue.size()) +
                           " games from 35 texts, " + std::to_string(written) +
                           " lines and variations\n");
}

TEST(KalmoraDbOpenings, WritesTheChosenTextsAndNamesWhatItCannotWrite) {
    ScratchDirectory dir("kalmora-db");
    ASSERT_TRUE(dir.Ok());
    fs::create_directories("texts");
    fs::copy_file(fs::path(kData) / "Span", "texts/Span");
    fs::copy_file(fs::path(kData) / "kDam", "texts/KDAM"); // found in another letter case

    const ToolRun two = RunKalmoraDb({"openings", "span", "kDam", "--texts-dir", "texts"});
    EXPECT_EQ(two.status, 0) << two.err;
    EXPECT_EQ(two.err, "");
    EXPECT_EQ(two.out.rfind("[Event \"Spanisch\"]", 0), 0u);
    EXPECT_NE(two.out.find("[Event \"klassisches Damengambit\"]"), std::string::npos);

    const ToolRun missing = RunKalmoraDb({"openings", "Koen", "Span", "--texts-dir", "texts"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "kalmora-db: texts/Koen: not found; not written\n");
    EXPECT_EQ(missing.out.rfind("[Event \"Spanisch\"]", 0), 0u);

    const ToolRun unknown = RunKalmoraDb({"openings", "Xyzz"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("unknown opening code Xyzz"), std::string::npos);
    EXPECT_EQ(unknown.out, "");
}

} // namespace
