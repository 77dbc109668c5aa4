// An opening text as PGN: one game whose main line is the text's defining
// moves and whose variations are every other line of the text, each at the
// move where it leaves the lines before it, with the text's German comments;
// the model game as a game of its own with its players, place, year and
// result; a line that starts where no line of its own leads as a game from
// a FEN of that position.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kalmora_db {

struct ExportedOpening {
    std::string pgn; // UTF-8
    int games = 0;
    int lines = 0; // the main lines and variations written
    // What the text's moves did not let through, "LINE: ..." each; the
    // output lacks it.
    std::vector<std::string> problems;
    // What was written in another form, "LINE: ..." each.
    std::vector<std::string> notes;
};

// `code` names the text in the catalogue ("Span"); `bytes` are its code
// page 437 contents.
ExportedOpening ExportOpening(std::string_view code, std::string_view bytes);

} // namespace kalmora_db
