// A game with variations: every line put into it starts at the same
// position and leaves the lines before it at its first move of its own.
// Written as PGN, the first line through a move is the main continuation
// and every later one a variation of it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "chess/position.h"
#include "pgn/move_tree.h"

namespace kalmora_db {

struct MoveNode {
    chess::Move move;
    std::string san;
    std::string nag;                 // "$1" ... or ""
    std::vector<std::string> before; // comments before the move, UTF-8
    std::vector<std::string> after;  // comments after it
    std::vector<std::unique_ptr<MoveNode>> children;
};

class MoveTree {
  public:
    explicit MoveTree(const chess::Position& start);
    ~MoveTree();
    MoveTree(const MoveTree&) = delete;
    MoveTree& operator=(const MoveTree&) = delete;

    struct Placed {
        MoveNode* firstNew = nullptr; // the line's first move not in the tree before
        MoveNode* last = nullptr;     // its last move; nullptr for an empty line
    };
    // Adds the moves as a line from the start; `nags` holds one "$n" or ""
    // for each move (or fewer), kept where a move has none yet.
    Placed Add(const std::vector<chess::Move>& moves, const std::vector<std::string>& nags = {});

    // Comments before the first move, UTF-8.
    std::vector<std::string>& Opening() { return opening_; }
    bool Empty() const { return root_.children.empty(); }
    // The last move of the main line; nullptr when there is no move.
    MoveNode* MainLineEnd();

    // The main line and every variation: one each, so this counts them.
    int Lines() const;

    // The opening comments and the moves, for the PGN writer.
    PgnLine Line() const;

  private:
    chess::Position start_;
    MoveNode root_;
    std::vector<std::string> opening_;
};

// "!" -> "$1", "?" -> "$2", "!!" -> "$3", "??" -> "$4", "!?" -> "$5",
// "?!" -> "$6"; "" otherwise.
std::string NagOf(const std::string& annotation);

} // namespace kalmora_db
