// Reads PGN text (UTF-8) into games: the tag pairs, the moves of the main
// line as written, the comments before the first move and the result.
// Variations, NAGs, "%" lines and the comments among the moves are passed
// over; whether a move is legal is not this reader's concern.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kalmora_db {

struct PgnMove {
    std::string text; // without its move number, e.g. "Nf3", "exd5+"
    int line = 0;
};

struct PgnGame {
    int line = 0; // where the game starts, counting from 1
    std::vector<std::pair<std::string, std::string>> tags;
    std::vector<std::string> leading_comments;
    std::vector<PgnMove> moves;
    std::string result; // "1-0", "0-1", "1/2-1/2", "*", or empty when missing

    // The value of a tag, or nothing when the game has no such tag.
    const std::string* Tag(std::string_view name) const;
};

struct PgnError {
    int line = 0;
    std::string message;
};

struct PgnRead {
    std::vector<PgnGame> games;
    std::optional<PgnError> error; // the first fault; games holds those before it
};

PgnRead ReadPgn(std::string_view utf8);

} // namespace kalmora_db
