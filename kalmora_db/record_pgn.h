// A record and its game file as a PGN game, and back. The nine fields go
// into tags; the game file gives the moves with their comments, variations
// and NAGs and every tag the record has no field for. A date or result that
// the tags cannot give back exactly is kept in the game's first comment
// ("Datum: Frühjahr 1998 | Ausgang: 1:0"), which the way back reads first.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "games/game_record.h"
#include "kalmora_db/game_file.h"
#include "pgn/pgn_reader.h"
#include "pgn/pgn_writer.h"

namespace kalmora_db {

// Names the opening of a game from its first moves in German notation, as
// the program's own classifier does ("Spanisch", code page 437); empty when
// it names none.
using OpeningNamer = std::function<std::string(const std::vector<std::string>& firstMoves)>;

struct ExportedGame {
    PgnOut pgn;
    std::vector<std::string> warnings; // UTF-8, "LINE: ..." of the game file
};

// The game of a record; `gameText` is its game file's text, nothing when
// it has none. The moves come from the file when they play; otherwise the
// file's text is a comment. An opening that import took from `namer` (its
// game file shows no opening) goes out as no tag, as it came in; an empty
// field that `namer` would fill goes out as an empty Opening tag.
ExportedGame RecordToPgn(const games::TGameRecord& record,
                         const std::optional<std::string_view>& gameText,
                         const OpeningNamer& namer = {});

struct ImportedGame {
    games::TGameRecord record;      // GameFile still empty
    std::string gameFile;           // the GameFile tag, code page 437, when there is one
    GameFileOut file;               // what the game file holds
    std::vector<std::string> notes; // UTF-8, e.g. "White cut to 25 characters"
    bool eloAsDwz = false;          // an Elo rating stands in a DWZ field
    std::optional<PgnFault> skip;   // why the game cannot be imported
};

// Converts one game: its record, its game file in German notation, and
// what was changed on the way; or why it is skipped. A game from the
// starting position without an Opening tag gets the name `namer` gives.
ImportedGame RecordFromPgn(const PgnGame& game, const OpeningNamer& namer = {});

} // namespace kalmora_db
