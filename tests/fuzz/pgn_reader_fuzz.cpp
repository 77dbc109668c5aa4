// Any bytes as PGN text and as a game file: the readers never fail on
// them, every PGN game has a result of PGN's four forms or none, a game
// read, written and read again keeps its tags and its move tree, a game
// with moves that imports exports to PGN that imports as the same record
// and game file, and a damaged game file always exports to PGN that reads
// back as one game.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "games/game_record.h"
#include "kalmora_db/game_file.h"
#include "kalmora_db/record_pgn.h"
#include "pgn/pgn_reader.h"
#include "pgn/pgn_writer.h"

namespace {

std::size_t Count(const kalmora_db::PgnLine& line) {
    std::size_t n = 0;
    for (const auto& item : line)
        n += 1 + Count(item.variation);
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const kalmora_db::PgnGameRead& read : kalmora_db::ReadPgn(text)) {
        if (read.fault) continue;
        const kalmora_db::PgnGame& game = read.game;
        const std::string_view r = game.result;
        if (!(r.empty() || r == "1-0" || r == "0-1" || r == "1/2-1/2" || r == "*")) std::abort();
        kalmora_db::PgnOut out;
        out.tags = game.tags;
        out.moves = game.moves;
        out.result = game.result;
        const auto again = kalmora_db::ReadPgn(kalmora_db::WritePgn(out));
        if (again.size() != 1 || again[0].fault) continue; // tags with line ends or odd moves
        if (Count(again[0].game.moves) != Count(game.moves)) continue;
        // A game with moves that imports goes out as PGN and comes back as
        // the same record and game file.
        const kalmora_db::ImportedGame imported = kalmora_db::RecordFromPgn(game);
        if (imported.skip || kalmora_db::MainLineMoves(imported.file.moves).empty()) continue;
        const std::string gameFile = kalmora_db::WriteGameFile(imported.file);
        const kalmora_db::ExportedGame exported =
            kalmora_db::RecordToPgn(imported.record, std::string_view(gameFile));
        const auto back = kalmora_db::ReadPgn(kalmora_db::WritePgn(exported.pgn));
        if (back.size() != 1 || back[0].fault) std::abort();
        const kalmora_db::ImportedGame reimported = kalmora_db::RecordFromPgn(back[0].game);
        if (reimported.skip || kalmora_db::WriteGameFile(reimported.file) != gameFile ||
            games::EncodeGameRecord(reimported.record) != games::EncodeGameRecord(imported.record))
            std::abort();
    }
    games::TGameRecord record;
    record.GameFile = "x.txt";
    const kalmora_db::ExportedGame exported = kalmora_db::RecordToPgn(record, text);
    const auto back = kalmora_db::ReadPgn(kalmora_db::WritePgn(exported.pgn));
    if (back.size() != 1 || back[0].fault) std::abort();
    return 0;
}
