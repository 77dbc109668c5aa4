#include "kalmora_db/opening_eco.h"

#include <array>
#include <utility>

namespace kalmora_db {
namespace {

// Each line where an opening of the texts or of the move input begins, in
// German notation; a longer line is more particular than the one it
// begins with.
constexpr std::array<std::pair<std::string_view, std::string_view>, 63> kCodesByMoves = {{
    {"e4", "B00"},
    {"e4 e5", "C20"},
    {"e4 e5 Sf3", "C40"},
    {"e4 e5 Sf3 f5", "C40"}, // Lettisches Gambit
    {"e4 e5 Sf3 d5", "C40"}, // Mittelgambit in der Nachhand
    {"e4 e5 Sf3 d6", "C41"},
    {"e4 e5 Sf3 Sf6", "C42"},
    {"e4 e5 Sf3 Sc6", "C44"},
    {"e4 e5 Sf3 Sc6 d4", "C44"},
    {"e4 e5 Sf3 Sc6 c3", "C44"},
    {"e4 e5 Sf3 Sc6 Sc3", "C46"},
    {"e4 e5 Sf3 Sc6 Sc3 Sf6", "C47"},
    {"e4 e5 Sf3 Sc6 Lc4", "C50"},
    {"e4 e5 Sf3 Sc6 Lc4 Lc5", "C50"},
    {"e4 e5 Sf3 Sc6 Lc4 Le7", "C50"},
    {"e4 e5 Sf3 Sc6 Lc4 Lc5 b4", "C51"},
    {"e4 e5 Sf3 Sc6 Lc4 Sf6", "C55"},
    {"e4 e5 Sf3 Sc6 Lb5", "C60"},
    {"e4 e5 d4", "C21"},
    {"e4 e5 Lc4", "C23"},
    {"e4 e5 Sc3", "C25"},
    {"e4 e5 f4", "C30"},
    {"e4 c5", "B20"},
    {"e4 e6", "C00"},
    {"e4 c6", "B10"},
    {"e4 Sf6", "B02"},
    {"e4 d6", "B07"},
    {"e4 g6", "B06"},
    {"e4 d5", "B01"},
    {"e4 Sc6", "B00"},
    {"e4 b6", "B00"},
    {"e4 a6", "B00"},
    {"d4", "A40"},
    {"d4 d5", "D00"},
    {"d4 d5 c4", "D06"},
    {"d4 d5 c4 dc4:", "D20"},
    {"d4 d5 c4 e6", "D30"},
    {"d4 d5 c4 c6", "D10"},
    {"d4 d5 c4 e5", "D08"},
    {"d4 d5 c4 Sc6", "D07"},
    {"d4 Sf6", "A45"},
    {"d4 Sf6 Sf3", "A46"},
    {"d4 Sf6 c4", "A50"},
    {"d4 Sf6 c4 e5", "A51"},
    {"d4 Sf6 c4 e6", "E00"},
    {"d4 Sf6 c4 e6 g3", "E01"},
    {"d4 Sf6 c4 e6 Sf3", "E10"},
    {"d4 Sf6 c4 e6 Sf3 c5 d5 b5", "E10"}, // Blumenfeld-Gambit
    {"d4 Sf6 c4 e6 Sf3 b6", "E12"},
    {"d4 Sf6 c4 e6 Sc3 Lb4", "E20"},
    {"d4 Sf6 c4 g6", "E60"},
    {"d4 Sf6 c4 g6 Sc3 d5", "D80"},
    {"d4 Sf6 c4 c5", "A56"},
    {"d4 Sf6 c4 c5 d5 b5", "A57"},
    {"d4 Sf6 c4 d6 Sc3 e5", "A53"},
    {"d4 f5", "A80"},
    {"d4 e5", "A40"},
    {"d4 Sc6", "A40"},
    {"c4", "A10"},
    {"Sf3 d5 c4", "A09"},
    {"f4", "A02"},
    {"b3", "A01"},
    {"b4", "A00"},
}};

// The code of the position where each opening that the move input names
// begins. Code page 437: \x81 u, \x84 a, \x94 o with umlaut.
constexpr std::array<std::pair<std::string_view, std::string_view>, 54> kCodesByName = {{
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
    for (const auto& [name, code] : kCodesByName)
        if (name == openingName) return code;
    return {};
}

std::string_view EcoOfMoves(const std::vector<std::string>& moves) {
    std::string line;
    for (const std::string& move : moves) {
        if (!line.empty()) line += ' ';
        line += move;
    }
    std::string_view code;
    std::size_t longest = 0;
    for (const auto& [begin, eco] : kCodesByMoves) {
        const bool begins = line.compare(0, begin.size(), begin) == 0 &&
                            (line.size() == begin.size() || line[begin.size()] == ' ');
        if (begins && begin.size() > longest) {
            longest = begin.size();
            code = eco;
        }
    }
    return code;
}

} // namespace kalmora_db
