// A record as a PGN game and back. The nine fields go into tags; a date or
// result that the tags cannot give back exactly is kept in a comment
// ("Datum: Frühjahr 1998", "Ausgang: 1:0") that the way back reads first.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "games/game_record.h"
#include "kalmora_db/pgn_reader.h"
#include "kalmora_db/pgn_writer.h"

namespace kalmora_db {

struct ExportedGame {
    PgnOut pgn;
    std::vector<std::string> warnings; // UTF-8, "LINE: ..." of the game file
};

// The game of a record; `game_text` is its game file's text, nothing when
// it has none. The moves come from the file when it holds a sequence in
// German notation that plays; otherwise the file's text is a comment.
ExportedGame RecordToPgn(const games::TGameRecord& record,
                         const std::optional<std::string_view>& game_text);

struct ImportedGame {
    games::TGameRecord record;          // GameFile still empty
    std::string game_file;              // the GameFile tag, code page 437, when there is one
    std::vector<std::string> notes;     // the other comments before the moves, code page 437
    std::vector<std::string> cut_notes; // UTF-8, e.g. "White cut to 25 characters"
};

ImportedGame RecordFromPgn(const PgnGame& game);

// Code page 437 from UTF-8; `lost` is set when a character has no form.
std::string ToCp437(std::string_view utf8, bool& lost);

} // namespace kalmora_db
