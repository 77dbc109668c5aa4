// The small words of PGN text that the game reader and the movetext reader
// share: blanks, results and the text of a comment.
#pragma once

#include <string>
#include <string_view>

namespace kalmora_db {

inline bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

inline bool IsResult(std::string_view token) {
    return token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*";
}

// A comment's text: a line break inside it is a blank between its words,
// and the blanks around it go.
std::string CommentText(std::string_view raw);

} // namespace kalmora_db
