// Plays a game's moves from the starting position and writes each again in
// the other notation: German game files to SAN, PGN to German.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kalmora_db/game_text.h"

namespace kalmora_db {

struct MoveFault {
    int line = 0;
    std::string move;   // as written
    std::string reason; // e.g. "no legal move fits"
};

struct Translation {
    std::vector<std::string> moves;
    std::optional<MoveFault>
        fault; // the first move that cannot be played; moves holds those before it
};

// German moves, with ":" or "x" for captures and "0-0" or "O-O" for
// castling, to SAN. Capture, check and mate marks are written as the
// position has them, whatever the text says.
Translation GermanToSan(const std::vector<WrittenToken>& moves);
// SAN moves to German notation.
Translation SanToGerman(const std::vector<WrittenToken>& moves);

} // namespace kalmora_db
