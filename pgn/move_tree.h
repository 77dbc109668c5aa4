// A game's moves as a tree: the main line, and beside any move the
// variations played instead of it, with comments and NAGs in their places.
// The PGN reader, the game files and the writers all use it; the moves are
// text in whatever notation the file has (SAN or German).
#pragma once

#include <string>
#include <vector>

namespace kalmora_db {

struct PgnItem {
    enum class Kind { Move, Nag, Comment, Variation };
    Kind kind = Kind::Move;
    std::string text;               // "Nf3" (number and "!?" marks split off), "$1", a comment
    int line = 0;                   // where it was read, counting from 1; 0 when made
    std::vector<PgnItem> variation; // Kind::Variation: played instead of the move before
};
using PgnLine = std::vector<PgnItem>;

inline PgnItem MoveItem(std::string text, int line = 0) {
    return {PgnItem::Kind::Move, std::move(text), line, {}};
}
inline PgnItem CommentItem(std::string text, int line = 0) {
    return {PgnItem::Kind::Comment, std::move(text), line, {}};
}
inline PgnItem NagItem(int nag, int line = 0) {
    std::string text(1, '$'); // not "$" + ...: GCC 12 warns falsely (-Wrestrict)
    text += std::to_string(nag);
    return {PgnItem::Kind::Nag, std::move(text), line, {}};
}
inline PgnItem VariationItem(PgnLine moves, int line = 0) {
    return {PgnItem::Kind::Variation, {}, line, std::move(moves)};
}

// The moves of the main line, without comments, NAGs and variations.
std::vector<std::string> MainLineMoves(const PgnLine& line);

} // namespace kalmora_db
