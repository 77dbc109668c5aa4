#include "openings/catalogue.h"
#include "openings/dialogs/catalogue_commands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/commands.h"

namespace openings {
namespace {

TEST(Catalogue, CommandsNameTheirFiles) {
    const std::pair<std::uint16_t, std::string_view> cases[] = {
        {100, "Span"}, {101, "Koen"}, {104, "Zwei"},
        {113, "Caro"}, {116, "Fisc"}, {119, "Ponz"},
        {120, "kDam"}, {121, "mDam"}, {122, "DamB"},
        {127, "Dame"}, {131, "HolN"}, {132, "Brem"},
        {133, "HolA"}, {134, "Oran"}, {app::cmShowGames, "partien.dat"},
    };
    for (const auto& [command, file] : cases) {
        SCOPED_TRACE(command);
        EXPECT_EQ(CatalogueFileName(command), file);
    }
}

TEST(Catalogue, EveryOpeningHasItsOwnFourLetterCode) {
    std::set<std::string_view> codes;
    for (std::uint16_t c = app::cmFirstOpening; c <= app::cmLastOpening; ++c) {
        const auto name = CatalogueFileName(c);
        ASSERT_TRUE(name) << c;
        EXPECT_EQ(name->size(), 4u) << c;
        codes.insert(*name);
    }
    EXPECT_EQ(codes.size(), 35u);
}

TEST(Catalogue, OtherCommandsHaveNoFile) {
    for (std::uint16_t c :
         {std::uint16_t{0}, app::cmQuit, std::uint16_t{99}, app::cmAbout, app::cmMoveInput,
          app::cmGameNew, app::cmDatabaseSave, app::cmShowGameFile, std::uint16_t{0xFFFF}})
        EXPECT_FALSE(CatalogueFileName(c)) << c;
}

} // namespace
} // namespace openings
