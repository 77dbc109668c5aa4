// Writes one game as PGN text: the tag pairs, then the movetext in lines of
// at most 79 characters with move numbers, comments in braces and the
// result at the end.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kalmora_db {

struct PgnOut {
    std::vector<std::pair<std::string, std::string>> tags; // UTF-8
    std::vector<std::string> comments;                     // before the first move, UTF-8
    std::vector<std::string> san;
    std::string result;
};

// The game followed by one empty line. A '}' inside a comment, which
// would end it, becomes ')'.
std::string WritePgn(const PgnOut& game);

} // namespace kalmora_db
