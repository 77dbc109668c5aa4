// Writes games as PGN text: the Seven Tag Roster in its order and the other
// tags in ASCII order, then the movetext in lines of at most 79 characters
// with move numbers, NAGs, comments in braces, variations in parentheses
// and the result at the end. The movetext writer serves any text that
// writes a move tree in lines (game files write German moves with it).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pgn/move_tree.h"

namespace kalmora_db {

// Plies count from 0 for White's first move of a game from the start; a
// game from a set-up position starts at the ply of its FEN.
constexpr int PlyOf(int moveNumber, bool whiteToMove) {
    return (moveNumber - 1) * 2 + (whiteToMove ? 0 : 1);
}

struct MovetextStyle {
    bool blankAfterNumber = true; // "1. e4" rather than "1.e4"
    bool glyphNags = false;       // "e4!?" rather than "e4 $5" where a glyph says it
};

// The words of a move tree in order: move numbers glued to their moves'
// front as "12." or "12...", comments split at blanks into "{first",
// ..., "last}", a variation's words between "(" and ")". A comment with a
// '}', which would end it in braces, is one word ";comment" that ends its
// line; line breaks become blanks. A comment's word that begins with "["
// is one word with the word before, so that no line of a comment looks
// like a tag pair.
std::vector<std::string> MovetextWords(const PgnLine& moves, int firstPly,
                                       const MovetextStyle& style = {});

// A word that is a ";" comment, after any "(" of variations it begins.
bool IsLineComment(std::string_view word);

// The words in lines of at most `width` characters where a word fits; a
// longer word stands on its own line, and a ";" comment ends its line.
// Each line ends with `line_end`.
std::string FillLines(const std::vector<std::string>& words, std::size_t width,
                      std::string_view lineEnd = "\n");

// A PGN movetext: the moves, NAGs, comments and variations and the result
// ("*" when empty), in lines of at most 79 characters.
std::string WriteMovetext(const PgnLine& moves, std::string_view result, int firstPly = 0);

struct PgnOut {
    std::vector<std::pair<std::string, std::string>> tags; // UTF-8, any order
    PgnLine moves;                                         // SAN
    std::string result;
    int firstPly = 0;
};

// The game followed by one empty line. Tags of the roster that `tags` lacks
// are written as unknown ("?"); a second tag of a name is written too.
std::string WritePgn(const PgnOut& game);

} // namespace kalmora_db
