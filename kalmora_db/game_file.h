// A game file in the program's own layout, code page 437 with CR LF line
// ends: a head of "Label: value" lines (the record's fields for the reader
// and every other tag of the game: "Ort:", "Runde:", "ECO:", "Elo(Weiß):",
// "Stellung:" for a set-up position, or a tag's own name), an empty line,
// the moves in German notation with comments in braces, variations in
// parentheses and NAGs, ending with the result, and any prose.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pgn/move_tree.h"

namespace kalmora_db {

using TagList = std::vector<std::pair<std::string, std::string>>;

// In a GameFileOut's tags, the original of the tag before it where code page
// 437 could not hold it, escaped (EscapedCp437): the head's "UTF-8:" line,
// which the reader gives back as that tag's value.
inline constexpr std::string_view kOriginalTag;

// The head labels of the record's six fields that a game file shows.
inline constexpr std::string_view kRecordTags[] = {"White", "Black",  "Event",
                                                   "Date",  "Result", "Opening"};

struct GameFileOut {
    TagList tags;  // PGN tag names, values in code page 437; the record's first; every one written
    PgnLine moves; // German notation, comments in code page 437
    int firstPly = 0;               // from a set-up position, the ply of its first move
    std::string result;             // code page 437, "*" when unknown
    std::vector<std::string> notes; // prose paragraphs of a game without moves
};

std::string WriteGameFile(const GameFileOut& game);

struct GameFileRead {
    TagList tags;       // from the head, PGN tag names, UTF-8
    PgnLine moves;      // German notation, comments UTF-8
    std::string result; // as written, UTF-8; empty when the moves end without one
    std::string before; // prose before the moves (all of it without moves), UTF-8
    std::string after;  // prose after them, UTF-8
    std::string fault;  // why the moves could not be read; then all is prose
    int faultLine = 0;
    bool HasMoves() const; // moves, or a NAG or variation: more than comments
};

// Every word of the file lands in one of the fields.
GameFileRead ReadGameFile(std::string_view cp437);

} // namespace kalmora_db
