#include "openings/classifier.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/cp437.h"
#include "openings/last_classification.h"

namespace openings {
namespace {

// Expected texts are written in UTF-8 and turned into code page 437 here, so
// a wrong byte for an umlaut in the program's texts shows.
std::string Cp(std::string_view utf8) {
    return base::cp437::FromUtf8(utf8);
}

// Moves 1 White to 4 White; "" leaves a move empty.
using Moves = std::array<std::string_view, 7>;

TMoveRecord Record(const Moves& moves, std::string_view black4 = "") {
    TMoveRecord record;
    for (std::size_t i = 0; i < moves.size(); ++i)
        record.Moves[i] = moves[i];
    record.Black(4) = black4;
    return record;
}

struct TreeRow {
    int row;
    Moves moves;
    std::string_view openingName; // UTF-8
    std::string_view seeUnder;    // UTF-8
};

const TreeRow kTree[] = {
    {1, {"e4", "e5", "Sf3", "Sc6", "Lb5", "", ""}, "Spanisch", "Spanisch"},
    {2, {"e4", "e5", "Sf3", "Sc6", "Lc4", "Lc5", "b4"}, "Evans-Gambit", "Evans-Gambit"},
    {3, {"e4", "e5", "Sf3", "Sc6", "Lc4", "Lc5", ""}, "Italienisch", "Italienisch"},
    {4,
     {"e4", "e5", "Sf3", "Sc6", "Lc4", "Sf6", ""},
     "Zweispringerspiel im Nachzuge",
     "Zweispringerspiel im Nachzuge"},
    {5, {"e4", "e5", "Sf3", "Sc6", "Lc4", "Le7", ""}, "Ungarische Verteidigung", "Italienisch"},
    {6, {"e4", "e5", "Sf3", "Sc6", "Sc3", "Sf6", ""}, "Vierspringerspiel", "ist nicht enthalten"},
    {7, {"e4", "e5", "Sf3", "Sc6", "Sc3", "", ""}, "Dreispringerspiel", "ist nicht enthalten"},
    {8, {"e4", "e5", "Sf3", "Sc6", "d4", "", ""}, "Schottisch", "Schottisch"},
    {9, {"e4", "e5", "Sf3", "Sc6", "c3", "", ""}, "Ponziani-Eröffnung", "Ponziani-Eröffnung"},
    {10, {"e4", "e5", "Sf3", "Sf6", "", "", ""}, "Russisch", "Russisch"},
    {11, {"e4", "e5", "Sf3", "d6", "", "", ""}, "Philidor-Verteidigung", "Philidor-Verteidigung"},
    {12, {"e4", "e5", "Sf3", "f5", "", "", ""}, "Lettisches Gambit", "Gambit in der Nachhand"},
    {13,
     {"e4", "e5", "Sf3", "d5", "", "", ""},
     "Mittelgambit in der Nachhand",
     "Gambit in der Nachhand"},
    {14, {"e4", "e5", "f4", "", "", "", ""}, "Königsgambit", "Königsgambit"},
    {15, {"e4", "e5", "d4", "", "", "", ""}, "Mittelgambit", "Mittelgambit"},
    {16, {"e4", "e5", "Sc3", "", "", "", ""}, "Wiener Partie", "Wiener Partie"},
    {17, {"e4", "e5", "Lc4", "", "", "", ""}, "Königsläuferspiel", "Königsläuferspiel"},
    {18, {"e4", "c5", "", "", "", "", ""}, "Sizilianisch", "Sizilianisch"},
    {19, {"e4", "e6", "", "", "", "", ""}, "Französisch", "Französisch"},
    {20, {"e4", "c6", "", "", "", "", ""}, "Caro-Kann-Verteidigung", "Caro-Kann-Verteidigung"},
    {21, {"e4", "Sf6", "", "", "", "", ""}, "Aljechin-Verteidigung", "Aljechin-Verteidigung"},
    {22, {"e4", "d6", "", "", "", "", ""}, "Pirc-Verteidigung", "Pirc-Verteidigung"},
    {23,
     {"e4", "g6", "", "", "", "", ""},
     "Robatsch-Verteidigung",
     "ist nicht enthalten (ähnlich der Pirc)"},
    {24, {"e4", "d5", "", "", "", "", ""}, "Skandinavisch", "Skandinavisch"},
    {25, {"e4", "Sc6", "", "", "", "", ""}, "Nimzowitsch-System", "Nimzowitsch-System"},
    {26, {"e4", "b6", "", "", "", "", ""}, "Owen-Verteidigung", "ist nicht enthalten"},
    {27, {"e4", "a6", "", "", "", "", ""}, "System 2....a6", "ist nicht enthalten"},
    {28,
     {"d4", "d5", "c4", "dc4:", "", "", ""},
     "Angenommenes Damengambit",
     "Klassisches Damengambit"},
    {29,
     {"d4", "d5", "c4", "e6", "", "", ""},
     "Klassisches Damengambit",
     "Klassisches Damengambit"},
    {30, {"d4", "d5", "c4", "c6", "", "", ""}, "Modernes Damengambit", "Modernes Damengambit"},
    {31, {"d4", "d5", "c4", "e5", "", "", ""}, "Albins Gegengambit", "Albins Gegengambit"},
    {32, {"d4", "d5", "c4", "Sc6", "", "", ""}, "Tschigorin-Verteidigung", "ist nicht enthalten"},
    {33, {"d4", "d5", "c4", "Sf6", "", "", ""}, "Marshall-Verteidigung", "ist nicht enthalten"},
    {34, {"d4", "d5", "Sf3", "", "", "", ""}, "Damenbauernspiel", "Damenbauernspiel"},
    {35, {"d4", "d5", "Sc3", "", "", "", ""}, "Damenbauernspiel", "Damenbauernspiel"},
    {36, {"d4", "d5", "e4", "", "", "", ""}, "Blackmar-Gambit", "Blackmar-Gambit"},
    {37, {"d4", "d5", "Lf4", "", "", "", ""}, "Damenläuferspiel", "ist nicht enthalten"},
    {38, {"d4", "Sf6", "c4", "e5", "", "", ""}, "Budapester Gambit", "Budapester Gambit"},
    {39, {"d4", "Sf6", "c4", "e6", "Sc3", "Lb4", ""}, "Nimzoindisch", "Nimzoindisch"},
    {40, {"d4", "Sf6", "c4", "e6", "Sf3", "", ""}, "Damenindisch", "Damenindisch"},
    {41, {"d4", "Sf6", "c4", "e6", "g3", "", ""}, "Katalanisch", "ist nicht enthalten"},
    {42, {"d4", "Sf6", "c4", "g6", "Sc3", "Lg7", ""}, "Königsindisch", "Königsindisch"},
    {43, {"d4", "Sf6", "c4", "g6", "Sc3", "d5", ""}, "Grünfeld-Indisch", "ist nicht enthalten"},
    {44, {"d4", "Sf6", "c4", "c5", "d5", "b5", ""}, "Wolgagambit", "ist nicht enthalten"},
    {45, {"d4", "Sf6", "c4", "c5", "d5", "", ""}, "Benoni-Verteidigung", "Benoni-Verteidigung"},
    {46, {"d4", "Sf6", "c4", "d6", "Sc3", "e5", ""}, "Altindisch", "ist nicht enthalten"},
    {47, {"d4", "Sf6", "Sf3", "", "", "", ""}, "Blumenfeld-Gambit", "Blumenfeld-Gambit"},
    {48, {"d4", "f5", "", "", "", "", ""}, "Holländisch im Nachzuge", "Holländisch im Nachzuge"},
    {49, {"d4", "e5", "", "", "", "", ""}, "Englund-Gambit", "ist nicht enthalten"},
    {50, {"d4", "Sc6", "", "", "", "", ""}, "Bogoljubows Verteidigung", "ist nicht enthalten"},
    {51, {"c4", "", "", "", "", "", ""}, "Bremer Partie", "Bremer Partie"},
    {52, {"Sf3", "d5", "c4", "", "", "", ""}, "Reti-System", "ist nicht enthalten"},
    {53, {"f4", "", "", "", "", "", ""}, "Holländisch im Anzuge", "Holländisch im Anzuge"},
    {54, {"b3", "", "", "", "", "", ""}, "Larsen-Eröffnung", "ist nicht enthalten"},
    {55, {"b4", "", "", "", "", "", ""}, "Orang-Utan-Eröffnung", "Orang-Utan-Eröffnung"},
};

void ExpectResult(const TMoveRecord& record, std::string_view nameUtf8,
                  std::string_view seeUnderUtf8) {
    const TClassification result = ClassifyOpening(record);
    EXPECT_EQ(result.OpeningName, Cp(nameUtf8));
    EXPECT_EQ(result.SeeUnder, Cp(seeUnderUtf8));
    EXPECT_EQ(OpeningName, Cp(nameUtf8));
    EXPECT_EQ(SeeUnder, Cp(seeUnderUtf8));
}

TEST(ClassifyOpening, EveryRowOfTheTree) {
    for (const TreeRow& row : kTree) {
        SCOPED_TRACE(row.row);
        ExpectResult(Record(row.moves), row.openingName, row.seeUnder);
    }
}

// A move the row leaves open is not looked at, whatever it holds.
TEST(ClassifyOpening, OpenMovesOfARowDoNotMatter) {
    for (const TreeRow& row : kTree) {
        SCOPED_TRACE(row.row);
        Moves filled = row.moves;
        for (auto& move : filled)
            if (move.empty()) move = "Dh5";
        ExpectResult(Record(filled, "Kxe1"), row.openingName, row.seeUnder);
    }
}

TEST(ClassifyOpening, NothingMatches) {
    const Moves cases[] = {
        {"", "", "", "", "", "", ""},
        {"d4", "d5", "c4", "dc4", "", "", ""},  // no colon
        {"d4", "d5", "c4", "dxc4", "", "", ""}, // English capture
        {"e4", "sf6", "", "", "", "", ""},      // lower-case knight
        {" e4", "c5", "", "", "", "", ""},      // leading blank
        {"e4 ", "c5", "", "", "", "", ""},      // trailing blank
        {"E4", "c5", "", "", "", "", ""},
        {"e4", "Nf6", "", "", "", "", ""}, // English knight
        {"e4", "e5", "Sf3", "Sc6", "Lc4", "", ""},
        {"e4", "e5", "Sf3", "Sc6", "", "", ""},
        {"e4", "e5", "Sf3", "", "", "", ""},
        {"e4", "e5", "Sf3", "Sc6", "Lc4", "Lb4", "b4"},
        {"e4", "", "", "", "", "", ""},
        {"d4", "Sf6", "c4", "e6", "Sc3", "d5", ""},
        {"d4", "Sf6", "c4", "g6", "Sf3", "Lg7", ""},
        {"d4", "Sf6", "c4", "c5", "e3", "", ""},
        {"d4", "Sf6", "c4", "d6", "Sc3", "Sbd7", ""},
        {"d4", "Sf6", "c4", "b6", "", "", ""},
        {"Sf3", "d5", "", "", "", "", ""},
        {"Sf3", "Sf6", "c4", "", "", "", ""},
        {"g3", "", "", "", "", "", ""},
        {"", "e5", "Sf3", "Sc6", "Lb5", "", ""}, // a move skipped
    };
    for (const Moves& moves : cases) {
        SCOPED_TRACE(std::string(moves[0]) + " " + std::string(moves[1]) + " " +
                     std::string(moves[2]) + " " + std::string(moves[3]));
        ExpectResult(Record(moves), "", "nicht gefunden");
    }
}

TEST(ClassifyOpening, FourthBlackMoveNeverMatters) {
    for (std::string_view black4 : {"", "b4", "Sf6", "xxxxxx"}) {
        SCOPED_TRACE(black4);
        ExpectResult(Record({"e4", "e5", "Sf3", "Sc6", "Lc4", "Lc5", ""}, black4), "Italienisch",
                     "Italienisch");
        ExpectResult(Record({"", "", "", "", "", "", ""}, black4), "", "nicht gefunden");
    }
}

TEST(ClassifyOpening, RowsWithAnOpenLastMoveCatchWhatTheRowAboveMisses) {
    ExpectResult(Record({"e4", "e5", "Sf3", "Sc6", "Lc4", "Lc5", "b4"}), "Evans-Gambit",
                 "Evans-Gambit");
    ExpectResult(Record({"e4", "e5", "Sf3", "Sc6", "Lc4", "Lc5", "B4"}), "Italienisch",
                 "Italienisch");
    ExpectResult(Record({"e4", "e5", "Sf3", "Sc6", "Sc3", "Sf6", ""}), "Vierspringerspiel",
                 "ist nicht enthalten");
    ExpectResult(Record({"e4", "e5", "Sf3", "Sc6", "Sc3", "Lc5", ""}), "Dreispringerspiel",
                 "ist nicht enthalten");
    ExpectResult(Record({"e4", "e5", "Sf3", "Sc6", "Sc3", "", ""}), "Dreispringerspiel",
                 "ist nicht enthalten");
    ExpectResult(Record({"d4", "Sf6", "c4", "c5", "d5", "b5", ""}), "Wolgagambit",
                 "ist nicht enthalten");
    ExpectResult(Record({"d4", "Sf6", "c4", "c5", "d5", "e6", ""}), "Benoni-Verteidigung",
                 "Benoni-Verteidigung");
    ExpectResult(Record({"d4", "Sf6", "c4", "c5", "d5", "", ""}), "Benoni-Verteidigung",
                 "Benoni-Verteidigung");
}

TEST(ClassifyOpening, SingleFirstMoves) {
    ExpectResult(Record({"c4", "", "", "", "", "", ""}), "Bremer Partie", "Bremer Partie");
    ExpectResult(Record({"f4", "", "", "", "", "", ""}), "Holländisch im Anzuge",
                 "Holländisch im Anzuge");
    ExpectResult(Record({"b4", "", "", "", "", "", ""}), "Orang-Utan-Eröffnung",
                 "Orang-Utan-Eröffnung");
    ExpectResult(Record({"b3", "", "", "", "", "", ""}), "Larsen-Eröffnung", "ist nicht enthalten");
}

TEST(ClassifyOpening, EachRunReplacesTheLastResult) {
    ClassifyOpening(Record({"e4", "e5", "Sf3", "Sc6", "Lb5", "", ""}));
    ASSERT_EQ(OpeningName, "Spanisch");
    ExpectResult(Record({"h4", "", "", "", "", "", ""}), "", "nicht gefunden");
}

} // namespace
} // namespace openings
