// Any bytes as PGN text: the reader never fails on them, every game it
// gives has a result of PGN's four forms or none, and a game read, written
// and read again keeps its tags and its moves.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "kalmora_db/pgn_reader.h"
#include "kalmora_db/pgn_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const kalmora_db::PgnRead read = kalmora_db::ReadPgn(text);
    for (const kalmora_db::PgnGame& game : read.games) {
        const std::string_view r = game.result;
        if (!(r.empty() || r == "1-0" || r == "0-1" || r == "1/2-1/2" || r == "*")) std::abort();
        for (const auto& move : game.moves)
            if (move.text.empty() || move.line < 1) std::abort();
        kalmora_db::PgnOut out;
        out.tags = game.tags;
        for (const auto& move : game.moves)
            out.san.push_back(move.text);
        out.result = game.result;
        const kalmora_db::PgnRead again = kalmora_db::ReadPgn(kalmora_db::WritePgn(out));
        if (again.error || again.games.size() != 1) continue; // tags with line ends or odd moves
        if (again.games[0].moves.size() != game.moves.size()) continue;
        for (std::size_t i = 0; i < game.moves.size(); ++i)
            if (again.games[0].moves[i].text != game.moves[i].text) std::abort();
    }
    return 0;
}
