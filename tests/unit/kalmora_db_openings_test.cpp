// An opening text as PGN: the defining moves as the main line, every other
// line a variation where it leaves the others with the text's comments,
// the model game as a game of its own, and a line from a described position
// as a game from its FEN or, where no line leads there, a problem.
#include "kalmora_db/openings_export.h"
#include "kalmora_db/openings_text.h"
#include "kalmora_db/openings_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kalmora_db::ExportOpening;

const std::string kBox(72, '=');

std::string Text(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

const std::string kTags = "[Event \"Spanisch\"]\n"
                          "[Site \"?\"]\n"
                          "[Date \"????.??.??\"]\n"
                          "[Round \"?\"]\n"
                          "[White \"?\"]\n"
                          "[Black \"?\"]\n"
                          "[Result \"*\"]\n"
                          "[Annotator \"Kalmora\"]\n"
                          "[ECO \"C60\"]\n";

TEST(OpeningPgn, MainLineVariationsTrapAndModelGameComeOutExactly) {
    const std::string text = Text({
        kBox,
        " Spanisch",
        " 1.e4 e5 2.Sf3 Sc6 3.Lb5",
        kBox,
        "",
        "Herkunft und Geschichte",
        "-----------------------",
        "Alt.",
        "",
        "Ideen und Pl\x84ne",
        "---------------",
        "Druck auf e5.",
        "",
        "Hauptvarianten",
        "--------------",
        "A) Hauptweg",
        "   1.e4 e5 2.Sf3 Sc6 3.Lb5 a6 4.La4 Sf6",
        "   Etwa ausgeglichen.",
        "",
        "B) Berliner",
        "   1.e4 e5 2.Sf3 Sc6 3.Lb5 Sf6 4.0-0",
        "   Solide.",
        "",
        "C) Abtausch",
        "   1.e4 e5 2.Sf3 Sc6 3.Lb5 a6 4.Lc6: dc6: 5.0-0",
        "   Doppelbauern.",
        "",
        "Fallen und typische Fehler",
        "--------------------------",
        "Ein Fehler:",
        "",
        "   1.e4 e5 2.Sf3 Sc6 3.Lb5 a6 4.Lc6: dc6: 5.Se5:? Dd4",
        "",
        "   Schwarz holt den Bauern zur\x81" + std::string("ck."),
        "",
        "Musterpartie",
        "------------",
        "A - B, Wien 1900, 1-0",
        "Kurz.",
        "",
        "   1.e4 e5 2.Sf3 Sc6 3.Lb5 a6 4.La4 Sf6 5.0-0 Le7",
        "      1-0",
        "",
        "Gut gespielt.",
        "",
        "Zum Merken",
        "----------",
        "  - Entwickeln.",
    });
    const std::string expected =
        kTags +
        "[Opening \"Spanisch\"]\n"
        "\n"
        "{Herkunft und Geschichte: Alt.} {Ideen und Pl\xC3\xA4ne: Druck auf e5.} 1. e4 e5 2.\n"
        "Nf3 Nc6 3. Bb5 {A) Hauptweg} 3... a6 ({B) Berliner} 3... Nf6 4. O-O {Solide.})\n"
        "4. Ba4 ({C) Abtausch} 4. Bxc6 dxc6 5. O-O {Doppelbauern.} ({Ein Fehler:} 5.\n"
        "Nxe5 $2 Qd4 {Schwarz holt den Bauern zur\xC3\xBC"
        "ck.})) 4... Nf6 {Etwa ausgeglichen.}\n"
        "{Zum Merken: - Entwickeln.} *\n"
        "\n"
        "[Event \"Spanisch\"]\n"
        "[Site \"Wien\"]\n"
        "[Date \"1900.??.??\"]\n"
        "[Round \"?\"]\n"
        "[White \"A\"]\n"
        "[Black \"B\"]\n"
        "[Result \"1-0\"]\n"
        "[Annotator \"Kalmora\"]\n"
        "[ECO \"C60\"]\n"
        "[Opening \"Spanisch\"]\n"
        "\n"
        "{Kurz.} 1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 {Gut gespielt.} 1-0\n"
        "\n";
    const auto exported = ExportOpening("Span", text);
    EXPECT_EQ(exported.pgn, expected);
    EXPECT_TRUE(exported.problems.empty());
    EXPECT_TRUE(exported.notes.empty());
    EXPECT_EQ(exported.games, 2);
    EXPECT_EQ(exported.lines, 4 + 1); // main line, B, C, the trap; the model game
}

TEST(OpeningPgn, ALineFromADescribedPositionStartsFromItsFenOrIsReported) {
    const std::string text = Text({
        kBox,
        " Spanisch",
        " 1.e4 e5 2.Sf3 Sc6 3.Lb5",
        kBox,
        "",
        "Hauptvarianten",
        "--------------",
        "A) Hauptweg",
        "   1.e4 e5 2.Sf3 Sc6 3.Lb5 a6 4.La4 Sf6 5.0-0 Le7",
        "",
        "B) Berliner",
        "   1.e4 e5 2.Sf3 Sc6 3.Lb5 Sf6 4.0-0",
        "",
        "Im Hauptweg folgt oft 6.Te1 b5.",
        "",
        "Dann 30.Kh1.",
    });
    const auto exported = ExportOpening("Span", text);
    const std::string fenGame =
        kTags + "[FEN \"r1bqk2r/1pppbppp/p1n2n2/4p3/B3P3/5N2/PPPP1PPP/RNBQ1RK1 w kq - 0 6\"]\n"
                "[Opening \"Spanisch\"]\n"
                "[SetUp \"1\"]\n"
                "\n"
                "{Im Hauptweg folgt oft 6.Te1 b5.} 6. Re1 b5 *\n"
                "\n";
    ASSERT_GE(exported.pgn.size(), fenGame.size());
    EXPECT_EQ(exported.pgn.substr(exported.pgn.size() - fenGame.size()), fenGame);
    EXPECT_EQ(exported.games, 2);
    EXPECT_EQ(exported.notes,
              std::vector<std::string>{"14: 6.Te1 b5: starts from a position the text only "
                                       "describes; written as a game of its own from the "
                                       "position of the line at 9"});
    EXPECT_EQ(exported.problems,
              std::vector<std::string>{"16: 30.Kh1: starts from a position that no line of the "
                                       "text reaches; not written"});
}

TEST(OpeningPgn, AnIllegalMoveIsReportedAndTheLinesBeforeItAreWritten) {
    const auto exported = ExportOpening(
        "Span", Text({kBox, " Spanisch", " 1.e4 e5 2.Sf3 Sc6 3.Lb5", kBox, "", "Hauptvarianten",
                      "--------------", "A) Hauptweg", "   1.e4 e5 2.Sf3 Sc6 3.Lb6"}));
    EXPECT_NE(exported.pgn.find("1. e4 e5 2. Nf3 Nc6 {A) Hauptweg} 3. Bb5 *"), std::string::npos)
        << exported.pgn;
    ASSERT_EQ(exported.problems.size(), 1u);
    EXPECT_EQ(exported.problems[0].rfind("9: 3.Lb6: ", 0), 0u) << exported.problems[0];
}

TEST(OpeningPgn, TheEcoCodeIsThatOfTheTextsDefiningMoves) {
    struct Case {
        const char* code;
        const char* title;
        const char* heading; // the defining line
        const char* opening;
        const char* eco; // "" for no ECO tag
    };
    const Case cases[] = {
        {"Koen", "K\x94nigsgambit", "1.e4 e5 2.f4", "K\xC3\xB6nigsgambit", "C30"},
        {"kDam", "klassisches Damengambit", "1.d4 d5 2.c4 e6", "klassisches Damengambit", "D30"},
        // The move input says "Caro-Kann-Verteidigung".
        {"Caro", "Caro-Kann", "1.e4 c6", "Caro-Kann", "B10"},
        // The line's own name; the text's title names two gambits.
        {"Gamb", "Gambit in der Nachhand", "Lettisches Gambit: 1.e4 e5 2.Sf3 f5",
         "Lettisches Gambit", "C40"},
        {"Gamb", "Gambit in der Nachhand", "1.e4 e5 2.Sf3 f5 oder 2...d5", "Gambit in der Nachhand",
         "C40"},
        // The move input names "Damenindisch" after 3.Sf3, the defining
        // moves go on to the gambit.
        {"Blum", "Blumenfeld-Gambit", "1.d4 Sf6 2.c4 e6 3.Sf3 c5 4.d5 b5", "Blumenfeld-Gambit",
         "E10"},
        {"Dame", "Damenindisch", "1.d4 Sf6 2.c4 e6 3.Sf3 b6", "Damenindisch", "E12"},
        // Moves beyond the table's lines take the code of the longest one
        // they begin with.
        {"Span", "Spanisch", "1.e4 e5 2.Sf3 Sc6 3.Lb5 a6 4.La4", "Spanisch", "C60"},
        // Moves the table does not begin with.
        {"Oran", "Orang-Utan", "1.g4", "Orang-Utan", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.heading);
        const auto pgn = ExportOpening(c.code, Text({kBox, std::string(" ") + c.title,
                                                     std::string(" ") + c.heading, kBox}))
                             .pgn;
        EXPECT_NE(pgn.find(std::string("[Opening \"") + c.opening + "\"]"), std::string::npos)
            << pgn;
        if (*c.eco)
            EXPECT_NE(pgn.find(std::string("[ECO \"") + c.eco + "\"]"), std::string::npos) << pgn;
        else
            EXPECT_EQ(pgn.find("[ECO "), std::string::npos) << pgn;
    }
}

TEST(OpeningPgn, TheModelGameHeadGivesPlayersPlaceYearAndResult) {
    struct Case {
        const char* head;
        const char* white;
        const char* black;
        const char* place;
        const char* year;
        const char* result;
    };
    const Case cases[] = {
        {"Capablanca - Marshall, New York 1918, 1-0", "Capablanca", "Marshall", "New York", "1918",
         "1-0"},
        {"Blumenfeld, Bojarkow und Falk - Emanuel Lasker, Moskau 1899, 0-1",
         "Blumenfeld, Bojarkow und Falk", "Emanuel Lasker", "Moskau", "1899", "0-1"},
        {"Milner-Barry - Mieses, Margate 1935, 1-0", "Milner-Barry", "Mieses", "Margate", "1935",
         "1-0"},
        {"V. Medwedew - Charles Milgram, Fernpartie 1991, remis", "V. Medwedew", "Charles Milgram",
         "Fernpartie", "1991", "1/2-1/2"},
        {"A - B, Wien, 1-0", "A", "B", "Wien", "", "1-0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        const kalmora_db::OpeningText text(Text({"Musterpartie", "------------", c.head}));
        const auto game = text.ModelGame();
        ASSERT_TRUE(game.has_value());
        EXPECT_EQ(game->white, c.white);
        EXPECT_EQ(game->black, c.black);
        EXPECT_EQ(game->place, c.place);
        EXPECT_EQ(game->year, c.year);
        EXPECT_EQ(game->result, c.result);
    }
}

} // namespace
