// The opening catalogue: the 35 opening entries of the three opening menus
// and the text file each one shows.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace openings {

enum class CatalogueMenu : std::uint8_t { E4, D4, Diverse };

struct CatalogueEntry {
    std::uint16_t command;
    CatalogueMenu menu;
    std::string_view text; // the menu entry, code page 437, no hot letter
    std::string_view file; // the OpeningCode: no extension, no directory
};

// In menu order; the commands run from 100 to 134.
inline constexpr std::array<CatalogueEntry, 35> kCatalogue = {{
    {100, CatalogueMenu::E4, "Spanisch", "Span"},
    {101, CatalogueMenu::E4, "K\x94nigsgambit", "Koen"},
    {102, CatalogueMenu::E4, "Italienisch", "Ital"},
    {103, CatalogueMenu::E4, "Evans-Gambit", "Evan"},
    {104, CatalogueMenu::E4, "Zweispringerspiel im Nachzuge", "Zwei"},
    {105, CatalogueMenu::E4, "Wiener Partie", "Wien"},
    {106, CatalogueMenu::E4, "K\x94nigsl\x84uferspiel", "Koel"},
    {107, CatalogueMenu::E4, "Russisch", "Russ"},
    {108, CatalogueMenu::E4, "Gambit in der Nachhand", "Gamb"},
    {109, CatalogueMenu::E4, "Philidor-Verteidigung", "Phil"},
    {110, CatalogueMenu::E4, "Mittelgambit", "Mitt"},
    {111, CatalogueMenu::E4, "Schottisch", "Scho"},
    {112, CatalogueMenu::E4, "Franz\x94sisch", "Fran"},
    {113, CatalogueMenu::E4, "Caro-Kann", "Caro"},
    {114, CatalogueMenu::E4, "Skandinavisch", "Skan"},
    {115, CatalogueMenu::E4, "Aljechin-Verteidigung", "Alje"},
    {116, CatalogueMenu::E4, "Nimzowitsch-System", "Fisc"},
    {117, CatalogueMenu::E4, "Sizilianisch", "Sizi"},
    {118, CatalogueMenu::E4, "Pirc-Verteidigung", "Pirc"},
    {119, CatalogueMenu::E4,
     "Ponziani-Er\x94"
     "ffnung",
     "Ponz"},
    {120, CatalogueMenu::D4, "klassisches Damengambit", "kDam"},
    {121, CatalogueMenu::D4, "modernes Damengambit", "mDam"},
    {122, CatalogueMenu::D4, "Damenbauernspiel", "DamB"},
    {123, CatalogueMenu::D4, "Albins Gegengambit", "Albi"},
    {124, CatalogueMenu::D4, "Blackmar-Gambit", "Blac"},
    {125, CatalogueMenu::D4, "Nimzoindisch", "Nimz"},
    {126, CatalogueMenu::D4, "K\x94nigsindisch", "Koei"},
    {127, CatalogueMenu::D4, "Damenindisch", "Dame"},
    {128, CatalogueMenu::D4, "Budapester Gambit", "Buda"},
    {129, CatalogueMenu::D4, "Blumenfeld-Gambit", "Blum"},
    {130, CatalogueMenu::D4, "Benoni-Verteidigung", "Beno"},
    {131, CatalogueMenu::D4, "Holl\x84ndisch im Nachzuge", "HolN"},
    {132, CatalogueMenu::Diverse, "Bremer Partie", "Brem"},
    {133, CatalogueMenu::Diverse, "Holl\x84ndisch im Anzuge", "HolA"},
    {134, CatalogueMenu::Diverse,
     "Orang-Utan-Er\x94"
     "ffnung",
     "Oran"},
}};

// The entry whose text is the file `code`; nothing for any other name.
constexpr const CatalogueEntry* CatalogueEntryFor(std::string_view code) {
    for (const CatalogueEntry& entry : kCatalogue)
        if (entry.file == code) return &entry;
    return nullptr;
}

} // namespace openings
