#include "kalmora_db/opening_eco.h"

#include <array>
#include <utility>

namespace kalmora_db {
namespace {

// Code page 437: \x81 u, \x84 a, \x94 o with umlaut.
constexpr std::array<std::pair<std::string_view, std::string_view>, 54> kCodes = {{
    {"Spanisch", "C60"},
    {"Evans-Gambit", "C51"},
    {"Italienisch", "C50"},
    {"Zweispringerspiel im Nachzuge", "C55"},
    {"Ungarische Verteidigung", "C50"},
    {"Vierspringerspiel", "C47"},
    {"Dreispringerspiel", "C46"},
    {"Schottisch", "C44"},
    {"Ponziani-Er\x94"
     "ffnung",
     "C44"},
    {"Russisch", "C42"},
    {"Philidor-Verteidigung", "C41"},
    {"Lettisches Gambit", "C40"},
    {"Mittelgambit in der Nachhand", "C40"},
    {"K\x94nigsgambit", "C30"},
    {"Mittelgambit", "C21"},
    {"Wiener Partie", "C25"},
    {"K\x94nigsl\x84uferspiel", "C23"},
    {"Sizilianisch", "B20"},
    {"Franz\x94sisch", "C00"},
    {"Caro-Kann-Verteidigung", "B10"},
    {"Aljechin-Verteidigung", "B02"},
    {"Pirc-Verteidigung", "B07"},
    {"Robatsch-Verteidigung", "B06"},
    {"Skandinavisch", "B01"},
    {"Nimzowitsch-System", "B00"},
    {"Owen-Verteidigung", "B00"},
    {"System 2....a6", "B00"},
    {"Angenommenes Damengambit", "D20"},
    {"Klassisches Damengambit", "D30"},
    {"Modernes Damengambit", "D10"},
    {"Albins Gegengambit", "D08"},
    {"Tschigorin-Verteidigung", "D07"},
    {"Marshall-Verteidigung", "D06"},
    {"Damenbauernspiel", "D00"},
    {"Blackmar-Gambit", "D00"},
    {"Damenl\x84uferspiel", "D00"},
    {"Budapester Gambit", "A51"},
    {"Nimzoindisch", "E20"},
    {"Damenindisch", "E12"},
    {"Katalanisch", "E01"},
    {"K\x94nigsindisch", "E60"},
    {"Gr\x81nfeld-Indisch", "D80"},
    {"Wolgagambit", "A57"},
    {"Benoni-Verteidigung", "A56"},
    {"Altindisch", "A53"},
    {"Blumenfeld-Gambit", "E10"},
    {"Holl\x84ndisch im Nachzuge", "A80"},
    {"Englund-Gambit", "A40"},
    {"Bogoljubows Verteidigung", "A40"},
    {"Bremer Partie", "A10"},
    {"Reti-System", "A09"},
    {"Holl\x84ndisch im Anzuge", "A02"},
    {"Larsen-Er\x94"
     "ffnung",
     "A01"},
    {"Orang-Utan-Er\x94"
     "ffnung",
     "A00"},
}};

} // namespace

std::string_view EcoOf(std::string_view openingName) {
    for (const auto& [name, code] : kCodes)
        if (name == openingName) return code;
    return {};
}

} // namespace kalmora_db
