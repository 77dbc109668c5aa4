// The ECO code of an opening: of a name the move input gives, or of the
// moves that define it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kalmora_db {

// `openingName` as the move input writes it (code page 437); "" for a name
// it never gives.
std::string_view EcoOf(std::string_view openingName);

// The code of the longest line of a table that `moves` begin with; the
// moves in German notation as the move input takes them ("Sf3", "dc4:"),
// from the first move on. "" when they begin no line of the table.
std::string_view EcoOfMoves(const std::vector<std::string>& moves);

} // namespace kalmora_db
