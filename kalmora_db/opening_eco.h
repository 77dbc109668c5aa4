// The ECO code of an opening from the moves that define it: the code of
// the longest line of the table that those moves begin with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kalmora_db {

// `moves` in German notation as the move input takes them ("Sf3",
// "dc4:"), from the first move on; "" when the table knows no line they
// begin with.
std::string_view EcoOf(const std::vector<std::string>& moves);

} // namespace kalmora_db
