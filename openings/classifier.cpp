#include "openings/classifier.h"

#include <array>
#include <cstddef>

#include "openings/last_classification.h"

namespace openings {
namespace {

// Moves 1 White to 4 White; move 4 Black decides nothing.
constexpr std::size_t kComparedMoves = 7;

struct Row {
    std::array<std::string_view, kComparedMoves> moves; // "" is not looked at
    std::string_view openingName;
    std::string_view seeUnder;
};

// The tree flattened: the first row whose moves all match wins, so a row that
// leaves a move open must follow the rows that name that move. Texts are code
// page 437 (\x81 u, \x84 a, \x94 o with umlaut); a literal is split where a
// hex digit follows an escape.
constexpr std::array<Row, 55> kRows = {{
    {{"e4", "e5", "Sf3", "Sc6", "Lb5", "", ""}, "Spanisch", "Spanisch"},
    {{"e4", "e5", "Sf3", "Sc6", "Lc4", "Lc5", "b4"}, "Evans-Gambit", "Evans-Gambit"},
    {{"e4", "e5", "Sf3", "Sc6", "Lc4", "Lc5", ""}, "Italienisch", "Italienisch"},
    {{"e4", "e5", "Sf3", "Sc6", "Lc4", "Sf6", ""},
     "Zweispringerspiel im Nachzuge",
     "Zweispringerspiel im Nachzuge"},
    {{"e4", "e5", "Sf3", "Sc6", "Lc4", "Le7", ""}, "Ungarische Verteidigung", "Italienisch"},
    {{"e4", "e5", "Sf3", "Sc6", "Sc3", "Sf6", ""}, "Vierspringerspiel", "ist nicht enthalten"},
    {{"e4", "e5", "Sf3", "Sc6", "Sc3", "", ""}, "Dreispringerspiel", "ist nicht enthalten"},
    {{"e4", "e5", "Sf3", "Sc6", "d4", "", ""}, "Schottisch", "Schottisch"},
    {{"e4", "e5", "Sf3", "Sc6", "c3", "", ""},
     "Ponziani-Er\x94"
     "ffnung",
     "Ponziani-Er\x94"
     "ffnung"},
    {{"e4", "e5", "Sf3", "Sf6", "", "", ""}, "Russisch", "Russisch"},
    {{"e4", "e5", "Sf3", "d6", "", "", ""}, "Philidor-Verteidigung", "Philidor-Verteidigung"},
    {{"e4", "e5", "Sf3", "f5", "", "", ""}, "Lettisches Gambit", "Gambit in der Nachhand"},
    {{"e4", "e5", "Sf3", "d5", "", "", ""},
     "Mittelgambit in der Nachhand",
     "Gambit in der Nachhand"},
    {{"e4", "e5", "f4", "", "", "", ""}, "K\x94nigsgambit", "K\x94nigsgambit"},
    {{"e4", "e5", "d4", "", "", "", ""}, "Mittelgambit", "Mittelgambit"},
    {{"e4", "e5", "Sc3", "", "", "", ""}, "Wiener Partie", "Wiener Partie"},
    {{"e4", "e5", "Lc4", "", "", "", ""}, "K\x94nigsl\x84uferspiel", "K\x94nigsl\x84uferspiel"},
    {{"e4", "c5", "", "", "", "", ""}, "Sizilianisch", "Sizilianisch"},
    {{"e4", "e6", "", "", "", "", ""}, "Franz\x94sisch", "Franz\x94sisch"},
    {{"e4", "c6", "", "", "", "", ""}, "Caro-Kann-Verteidigung", "Caro-Kann-Verteidigung"},
    {{"e4", "Sf6", "", "", "", "", ""}, "Aljechin-Verteidigung", "Aljechin-Verteidigung"},
    {{"e4", "d6", "", "", "", "", ""}, "Pirc-Verteidigung", "Pirc-Verteidigung"},
    {{"e4", "g6", "", "", "", "", ""},
     "Robatsch-Verteidigung",
     "ist nicht enthalten (\x84hnlich der Pirc)"},
    {{"e4", "d5", "", "", "", "", ""}, "Skandinavisch", "Skandinavisch"},
    {{"e4", "Sc6", "", "", "", "", ""}, "Nimzowitsch-System", "Nimzowitsch-System"},
    {{"e4", "b6", "", "", "", "", ""}, "Owen-Verteidigung", "ist nicht enthalten"},
    {{"e4", "a6", "", "", "", "", ""}, "System 2....a6", "ist nicht enthalten"},
    {{"d4", "d5", "c4", "dc4:", "", "", ""}, "Angenommenes Damengambit", "Klassisches Damengambit"},
    {{"d4", "d5", "c4", "e6", "", "", ""}, "Klassisches Damengambit", "Klassisches Damengambit"},
    {{"d4", "d5", "c4", "c6", "", "", ""}, "Modernes Damengambit", "Modernes Damengambit"},
    {{"d4", "d5", "c4", "e5", "", "", ""}, "Albins Gegengambit", "Albins Gegengambit"},
    {{"d4", "d5", "c4", "Sc6", "", "", ""}, "Tschigorin-Verteidigung", "ist nicht enthalten"},
    {{"d4", "d5", "c4", "Sf6", "", "", ""}, "Marshall-Verteidigung", "ist nicht enthalten"},
    {{"d4", "d5", "Sf3", "", "", "", ""}, "Damenbauernspiel", "Damenbauernspiel"},
    {{"d4", "d5", "Sc3", "", "", "", ""}, "Damenbauernspiel", "Damenbauernspiel"},
    {{"d4", "d5", "e4", "", "", "", ""}, "Blackmar-Gambit", "Blackmar-Gambit"},
    {{"d4", "d5", "Lf4", "", "", "", ""}, "Damenl\x84uferspiel", "ist nicht enthalten"},
    {{"d4", "Sf6", "c4", "e5", "", "", ""}, "Budapester Gambit", "Budapester Gambit"},
    {{"d4", "Sf6", "c4", "e6", "Sc3", "Lb4", ""}, "Nimzoindisch", "Nimzoindisch"},
    {{"d4", "Sf6", "c4", "e6", "Sf3", "", ""}, "Damenindisch", "Damenindisch"},
    {{"d4", "Sf6", "c4", "e6", "g3", "", ""}, "Katalanisch", "ist nicht enthalten"},
    {{"d4", "Sf6", "c4", "g6", "Sc3", "Lg7", ""}, "K\x94nigsindisch", "K\x94nigsindisch"},
    {{"d4", "Sf6", "c4", "g6", "Sc3", "d5", ""}, "Gr\x81nfeld-Indisch", "ist nicht enthalten"},
    {{"d4", "Sf6", "c4", "c5", "d5", "b5", ""}, "Wolgagambit", "ist nicht enthalten"},
    {{"d4", "Sf6", "c4", "c5", "d5", "", ""}, "Benoni-Verteidigung", "Benoni-Verteidigung"},
    {{"d4", "Sf6", "c4", "d6", "Sc3", "e5", ""}, "Altindisch", "ist nicht enthalten"},
    {{"d4", "Sf6", "Sf3", "", "", "", ""}, "Blumenfeld-Gambit", "Blumenfeld-Gambit"},
    {{"d4", "f5", "", "", "", "", ""}, "Holl\x84ndisch im Nachzuge", "Holl\x84ndisch im Nachzuge"},
    {{"d4", "e5", "", "", "", "", ""}, "Englund-Gambit", "ist nicht enthalten"},
    {{"d4", "Sc6", "", "", "", "", ""}, "Bogoljubows Verteidigung", "ist nicht enthalten"},
    {{"c4", "", "", "", "", "", ""}, "Bremer Partie", "Bremer Partie"},
    {{"Sf3", "d5", "c4", "", "", "", ""}, "Reti-System", "ist nicht enthalten"},
    {{"f4", "", "", "", "", "", ""}, "Holl\x84ndisch im Anzuge", "Holl\x84ndisch im Anzuge"},
    {{"b3", "", "", "", "", "", ""},
     "Larsen-Er\x94"
     "ffnung",
     "ist nicht enthalten"},
    {{"b4", "", "", "", "", "", ""},
     "Orang-Utan-Er\x94"
     "ffnung",
     "Orang-Utan-Er\x94"
     "ffnung"},
}};

bool Matches(const Row& row, const TMoveRecord& record) {
    for (std::size_t i = 0; i < kComparedMoves; ++i)
        if (!row.moves[i].empty() && record.Moves[i].View() != row.moves[i]) return false;
    return true;
}

TClassification Classify(const TMoveRecord& record) {
    for (const Row& row : kRows)
        if (Matches(row, record)) return {row.openingName, row.seeUnder};
    return {"", kNotFound};
}

} // namespace

TClassification ClassifyOpening(const TMoveRecord& moves) {
    const TClassification result = Classify(moves);
    OpeningName = result.OpeningName;
    SeeUnder = result.SeeUnder;
    return result;
}

std::string_view SeeUnderFor(std::string_view openingName) {
    for (const Row& row : kRows)
        if (row.openingName == openingName) return row.seeUnder;
    return {};
}

} // namespace openings
