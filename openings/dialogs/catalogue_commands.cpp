#include "openings/dialogs/catalogue_commands.h"

#include "openings/catalogue.h"

#include "app/commands.h"

namespace openings {
namespace {

constexpr std::string_view kGamesText = "partien.dat";

constexpr bool CommandsRunInOrder() {
    for (std::size_t i = 0; i < kCatalogue.size(); ++i)
        if (kCatalogue[i].command != app::cmFirstOpening + i) return false;
    return kCatalogue.back().command == app::cmLastOpening;
}
static_assert(CommandsRunInOrder(), "the table is indexed by command - cmFirstOpening");

} // namespace

std::optional<std::string_view> CatalogueFileName(std::uint16_t command) {
    if (command >= app::cmFirstOpening && command <= app::cmLastOpening)
        return kCatalogue[command - app::cmFirstOpening].file;
    if (command == app::cmShowGames) return kGamesText;
    return std::nullopt;
}

} // namespace openings
