#include "pgn/move_tree.h"

namespace kalmora_db {

std::vector<std::string> MainLineMoves(const PgnLine& line) {
    std::vector<std::string> moves;
    for (const PgnItem& item : line)
        if (item.kind == PgnItem::Kind::Move) moves.push_back(item.text);
    return moves;
}

} // namespace kalmora_db
