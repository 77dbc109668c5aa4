// Plays a game's moves, its variations included, from its first position
// and writes each again in the other notation: German game files to SAN,
// PGN to German. A null move ("--", "Z0") passes the turn and is written
// "--" in both.
#pragma once

#include <optional>
#include <string>

#include "chess/position.h"
#include "pgn/move_tree.h"

namespace kalmora_db {

struct MoveFault {
    int line = 0;
    std::string move;   // as written
    std::string reason; // e.g. "no legal move fits"
};

struct TreeTranslation {
    PgnLine moves; // the whole tree in the other notation when there is no fault
    std::optional<MoveFault> fault;
};

// German moves, with ":" or "x" for captures and "0-0" or "O-O" for
// castling, to SAN. Capture, check and mate marks are written as the
// position has them, whatever the text says.
TreeTranslation GermanTreeToSan(const PgnLine& moves, const chess::Position& start = {});
// SAN moves to German notation.
TreeTranslation SanTreeToGerman(const PgnLine& moves, const chess::Position& start = {});

} // namespace kalmora_db
