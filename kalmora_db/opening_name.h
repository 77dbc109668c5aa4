// The program's own classifier, as kalmora-db names a game's opening from
// its first moves when the game names none.
#pragma once

#include <string>
#include <vector>

namespace kalmora_db {

// The German name ("Spanisch", code page 437) the move input gives for
// these moves (German notation; check and mate marks are left aside), or
// empty.
std::string OpeningFromMoves(const std::vector<std::string>& firstMoves);

} // namespace kalmora_db
