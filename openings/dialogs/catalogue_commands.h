// The catalogue seen from the menus: which file each command shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace openings {

// The file name (an OpeningCode, or "partien.dat" for cmShowGames) for a
// command; nothing for any other command.
std::optional<std::string_view> CatalogueFileName(std::uint16_t command);

} // namespace openings
