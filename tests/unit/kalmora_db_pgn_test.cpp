// kalmora-db's PGN reader and writer, its game files, the translation of
// move trees, and a record's way to a PGN game and back.
#include "kalmora_db/game_file.h"
#include "kalmora_db/record_pgn.h"
#include "pgn/move_translation.h"
#include "pgn/pgn_reader.h"
#include "pgn/pgn_writer.h"
#include "pgn/text_encoding.h"

#include "base/cp437.h"
#include "games/game_fields.h"
#include "games/game_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace kalmora_db;

// A tree as one line of text: moves, "$n", {comments}, (variations).
std::string Tree(const PgnLine& line) {
    std::string out;
    for (const PgnItem& item : line) {
        if (!out.empty()) out += ' ';
        switch (item.kind) {
        case PgnItem::Kind::Move:
        case PgnItem::Kind::Nag:
            out += item.text;
            break;
        case PgnItem::Kind::Comment:
            out += "{" + item.text + "}";
            break;
        case PgnItem::Kind::Variation:
            out += "(" + Tree(item.variation) + ")";
            break;
        }
    }
    return out;
}

PgnGame ReadOne(const std::string& text);

TEST(PgnReader, ReadsWhatPgnFilesInTheWildHold) {
    const auto games =
        ReadPgn("\xEF\xBB\xBF% a line for some other program\r\n"
                "[Event \"Wien \\\"1910\\\"\"]\r\n"
                "[White \"R\xC3\xA9ti\"]\r\n"
                "[Black \"M\xFCller\"]\r\n"
                "\r\n"
                "{Datum: 1910} ; a line comment\r\n"
                "1. e4 c6 2.d4 d5!? $1 (2... e5 {no} (2... g6)) 3... Nc3\r\n"
                "%escaped 4. h4\r\n"
                "{after the\r\nextraction\r\n  program} dxe4 4. Nxe4 Bf5 5. exf6e.p. ! 1-0\r\n"
                "[Event \"two\"]\n"
                "1. d4 *\n"
                "[Event \"three: no result\"]\n"
                "1. c4 e5\n"
                "[Event \"four\"]\n");
    ASSERT_EQ(games.size(), 4u);
    ASSERT_FALSE(games[0].fault) << games[0].fault->message;
    const PgnGame& first = games[0].game;
    EXPECT_EQ(first.line, 2);
    EXPECT_EQ(*first.Tag("Event"), "Wien \"1910\"");
    EXPECT_EQ(*first.Tag("White"), "R\xC3\xA9ti");
    // A line that is not UTF-8 is Latin-1, beside UTF-8 lines.
    EXPECT_EQ(*first.Tag("Black"), "M\xC3\xBCller");
    EXPECT_EQ(Tree(first.moves), "{Datum: 1910} {a line comment} e4 c6 d4 d5 $5 $1 (e5 {no} (g6)) "
                                 "Nc3 {after the extraction program} dxe4 Nxe4 Bf5 exf6 $1");
    EXPECT_EQ(first.result, "1-0");
    EXPECT_EQ(Tree(games[1].game.moves), "d4");
    EXPECT_EQ(games[1].game.result, "*");
    EXPECT_EQ(Tree(games[2].game.moves), "c4 e5");
    EXPECT_EQ(games[2].game.result, "");
    EXPECT_EQ(*games[3].game.Tag("Event"), "four");
}

TEST(PgnReader, ReadsTheLooseFormsOtherProgramsAccept) {
    struct Case {
        const char* text;
        const char* tree;
    };
    const Case cases[] = {
        {"1. e4 e5 2. Nf3 Nc6 3 . Bb5 3. ... a6 4 .Ba4 *\n", "e4 e5 Nf3 Nc6 Bb5 a6 Ba4"},
        {"1. e4 * {after the result} ; and a line\n", "e4 {after the result} {and a line}"},
        {"1. e4 ; a } in a line comment\n*\n", "e4 {a } in a line comment}"},
        {"1. e4 ; a line comment that ends 1-0\n2. d4 *\n", "e4 {a line comment that ends 1-0} d4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Tree(ReadOne(c.text).moves), c.tree);
    }
    // A tag section without moves is a game of its own.
    const auto games = ReadPgn("[Event \"a\"]\n[White \"W1\"]\n\n[Event \"b\"]\n[White \"W2\"]\n"
                               "\n1. e4 *\n");
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(*games[0].game.Tag("White"), "W1");
    EXPECT_EQ(Tree(games[0].game.moves), "");
    EXPECT_EQ(*games[1].game.Tag("White"), "W2");
    EXPECT_EQ(games[1].game.line, 4);
}

TEST(PgnReader, ACommentBeforeTheTagsBelongsToTheGameTheyBegin) {
    const auto games = ReadPgn("{A file of\nopenings}\n\n[Event \"a\"]\n; and a line\n"
                               "[Site \"b\"]\n\n1. b4 *\n\n[Event \"c\"]\n1. e4 *\n");
    ASSERT_EQ(games.size(), 2u);
    ASSERT_FALSE(games[0].fault) << games[0].fault->message;
    EXPECT_EQ(games[0].game.line, 1);
    EXPECT_EQ(*games[0].game.Tag("Site"), "b");
    EXPECT_EQ(Tree(games[0].game.moves), "{A file of openings} {and a line} b4");
    EXPECT_EQ(Tree(games[1].game.moves), "e4");
}

TEST(PgnReader, ATagPairInsideACommentIsTheCommentsTextUnlessTheCommentNeverEnds) {
    const auto games = ReadPgn("[Event \"a\"]\n\n1. e4 {as in\n[White \"Anderssen\"] "
                               "[Black \"Kieseritzky\"]\nLondon} e5 *\n\n[Event \"b\"]\n1. d4 *\n");
    ASSERT_EQ(games.size(), 2u);
    ASSERT_FALSE(games[0].fault) << games[0].fault->message;
    EXPECT_EQ(Tree(games[0].game.moves),
              "e4 {as in [White \"Anderssen\"] [Black \"Kieseritzky\"] London} e5");
    EXPECT_EQ(Tree(games[1].game.moves), "d4");
    const auto open = ReadPgn("1. e4 {open\n[Event \"b\"]\n1. d4 *\n[Event \"c\"]\n1. c4 *\n");
    ASSERT_EQ(open.size(), 3u);
    ASSERT_TRUE(open[0].fault);
    EXPECT_EQ(open[0].fault->message, "a comment without its '}'");
    ASSERT_FALSE(open[1].fault) << open[1].fault->message;
    EXPECT_EQ(open[1].game.line, 2);
    EXPECT_EQ(Tree(open[1].game.moves), "d4");
    EXPECT_EQ(Tree(open[2].game.moves), "c4");
}

TEST(PgnReader, AFaultCostsOnlyItsGameAndNamesItsLine) {
    struct Case {
        std::string text;
        int line;
        const char* message;
    };
    std::string nested = "1. e4\n";
    for (int i = 0; i < 20'000; ++i)
        nested += "(";
    const Case cases[] = {
        {"[Event \"a\"]\n[Site \"b]\n1. e4 *\n", 2, "a tag value without its closing '\"'"},
        {nested + "*\n", 2, "variations nested more than 255 deep"},
        {"[Event]\n1. e4 *\n", 1, "a tag must read [Name \"value\"]"},
        {"[Event \"a\"\n1. e4 *\n", 1, "a tag must read [Name \"value\"]"},
        {"\n\n1. e4 {open\ncomment *\n", 3, "a comment without its '}'"},
        {"1. e4 e5 ) *\n", 1, "')' without its '('"},
        {"1. e4 (1. d4\n*\n", 1, "a variation without its ')'"},
        {"1. e4 } *\n", 1, "unexpected '}'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        const auto games = ReadPgn(c.text + "\n[Event \"next\"]\n1. d4 d5 1-0\n");
        ASSERT_EQ(games.size(), 2u);
        ASSERT_TRUE(games[0].fault);
        EXPECT_EQ(games[0].fault->line, c.line);
        EXPECT_EQ(games[0].fault->message, c.message);
        ASSERT_FALSE(games[1].fault) << games[1].fault->message;
        EXPECT_EQ(Tree(games[1].game.moves), "d4 d5");
    }
}

TEST(PgnWriter, WritesTheTreeInLinesOfAtMost79CharactersThatReadBack) {
    PgnOut game;
    game.tags = {{"White", "W"},
                 {"ECO", "C41"},
                 {"Event", "a \"quoted\" \\ name"},
                 {"Annotator", "X"},
                 {"Result", "0-1"}};
    game.moves = {CommentItem("Datum: {Herbst} 1990"),
                  MoveItem("e4"),
                  MoveItem("e5"),
                  NagItem(1),
                  VariationItem({MoveItem("c5"), CommentItem("Sizilianisch"),
                                 VariationItem({MoveItem("c6")}), MoveItem("Nf3")}),
                  MoveItem("Nf3"),
                  CommentItem(std::string(100, 'x'))};
    for (int i = 0; i < 30; ++i)
        game.moves.push_back(MoveItem(i % 2 ? "Ng8" : "Ng1"));
    game.result = "0-1";
    const std::string text = WritePgn(game);
    // The roster in its order, the other tags in ASCII order.
    EXPECT_EQ(text.substr(0, text.find("\n\n")),
              "[Event \"a \\\"quoted\\\" \\\\ name\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n"
              "[Round \"?\"]\n[White \"W\"]\n[Black \"?\"]\n[Result \"0-1\"]\n"
              "[Annotator \"X\"]\n[ECO \"C41\"]");
    // A comment with a '}' runs to the line's end.
    EXPECT_NE(text.find("\n;Datum: {Herbst} 1990\n1. e4 e5 $1 (1... c5 {Sizilianisch} (1... c6) "
                        "2. Nf3) 2."),
              std::string::npos)
        << text;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start);
        if (line.find(' ') != std::string::npos) {
            EXPECT_LE(line.size(), 79u) << line;
        }
    }
    const auto read = ReadPgn(text);
    ASSERT_EQ(read.size(), 1u);
    ASSERT_FALSE(read[0].fault);
    EXPECT_EQ(*read[0].game.Tag("Event"), "a \"quoted\" \\ name");
    EXPECT_EQ(Tree(read[0].game.moves), Tree(game.moves));
    EXPECT_EQ(read[0].game.result, "0-1");
}

TEST(PgnWriter, NoLineOfAWrappedCommentLooksLikeATagPair) {
    // Wherever the line breaks fall, the comment reads back as it was.
    for (std::size_t pad = 1; pad < 80; ++pad) {
        SCOPED_TRACE(pad);
        PgnOut game;
        const std::string comment = std::string(pad, 'x') + " as in [White \"Anderssen\"] "
                                                            "[Black \"Kieseritzky\"] [Event \"L\"]";
        game.moves = {MoveItem("e4"), CommentItem(comment), MoveItem("e5")};
        const std::string text = WritePgn(game);
        const std::string movetext = text.substr(text.find("\n\n"));
        EXPECT_EQ(movetext.find("\n["), std::string::npos) << movetext;
        const PgnGame back = ReadOne(text);
        EXPECT_EQ(Tree(back.moves), "e4 {" + comment + "} e5");
    }
}

TEST(PgnWriter, NumbersMovesFromASetUpPosition) {
    EXPECT_EQ(WriteMovetext({MoveItem("Kd7"), MoveItem("e5")}, "*", PlyOf(40, false)),
              "40... Kd7 41. e5 *\n");
    EXPECT_EQ(WriteMovetext({}, ""), "*\n");
    // Empty variations and one that begins with another stay balanced.
    EXPECT_EQ(WriteMovetext({MoveItem("e4"), VariationItem({}),
                             VariationItem({VariationItem({MoveItem("c4")}), MoveItem("d4")})},
                            "*"),
              "1. e4 () ((1. c4) 1. d4) *\n");
}

TEST(GameFile, HoldsTagsCommentsVariationsAndNagsAndReadsThemBack) {
    GameFileOut out;
    out.tags = {{"White", "Paul Morphy"}, {"Event", "Paris"},         {"Site", "Paris FRA"},
                {"WhiteElo", "2690"},     {"TimeControl", "40/7200"}, {"PlyCount", "3"}};
    out.moves = {CommentItem("Vorher"), MoveItem("e4"),
                 MoveItem("e5"),        NagItem(5),
                 NagItem(14),           VariationItem({MoveItem("c5"), MoveItem("Sf3")}),
                 MoveItem("Sf3"),       CommentItem("Nachher")};
    out.result = "1-0";
    const std::string text = WriteGameFile(out);
    EXPECT_EQ(text, "Wei\xE1:          Paul Morphy\r\n"
                    "Veranstaltung: Paris\r\n"
                    "Ort:           Paris FRA\r\n"
                    "Elo(Wei\xE1):     2690\r\n"
                    "Bedenkzeit:    40/7200\r\n"
                    "PlyCount:      3\r\n"
                    "\r\n"
                    "{Vorher} 1.e4 e5!? $14 (1...c5 2.Sf3) 2.Sf3 {Nachher} 1-0\r\n");
    const GameFileRead back = ReadGameFile(text);
    EXPECT_EQ(back.tags, (TagList{{"White", "Paul Morphy"},
                                  {"Event", "Paris"},
                                  {"Site", "Paris FRA"},
                                  {"WhiteElo", "2690"},
                                  {"TimeControl", "40/7200"},
                                  {"PlyCount", "3"}}));
    EXPECT_EQ(Tree(back.moves), "{Vorher} e4 e5 $5 $14 (c5 Sf3) Sf3 {Nachher}");
    EXPECT_EQ(back.result, "1-0");
    EXPECT_EQ(back.before, "");
    EXPECT_EQ(back.after, "");
}

TEST(GameFile, EveryWordOfAHandWrittenFileLandsSomewhere) {
    struct Case {
        std::string text;
        const char* tree;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"Die Opernpartie\r\nErgebnis:     1-0\r\n\r\n1.e4 e5 2.Sf3 d6 3.d4\r\nLg4 1-0\r\n\r\n"
         "Mit 7.Db3 greift Wei\xE1 an.\r\n",
         "e4 e5 Sf3 d6 d4 Lg4", "Die Opernpartie Ergebnis: 1-0",
         "Mit 7.Db3 greift Wei\xC3\x9F an."},
        {"1.e4 e5 2.Sf3 !? Sc6 3.Lb5 a6\r\n", "e4 e5 Sf3 $5 Sc6 Lb5 a6", "", ""},
        {"1.e4 e5 2.Sf3 Sc6 und so weiter 3.Lb5", "e4 e5 Sf3 Sc6", "", "und so weiter 3.Lb5"},
        {"1...e5 2.Sf3 \xAB:\xAB", "e5 Sf3", "", ""},
        {"Eine Partie ohne Z\x81ge.\r\n1. Runde\r\n", "", "Eine Partie ohne Z\xC3\xBCge. 1. Runde",
         ""},
        {"1.e4 {offen e5\r\n", "", "1.e4 {offen e5", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const GameFileRead read = ReadGameFile(c.text);
        EXPECT_EQ(Tree(read.moves), c.tree);
        EXPECT_EQ(read.before, c.before);
        EXPECT_EQ(read.after, c.after);
    }
    EXPECT_EQ(ReadGameFile("1.e4 {offen e5\r\n").fault, "a comment without its '}'");
}

TEST(MoveTranslation, GermanTextsBecomeSanAndBackWhateverTheirMarks) {
    const PgnLine german = {MoveItem("e4", 1),   MoveItem("d5", 1),   MoveItem("ed5:", 1),
                            MoveItem("Dxd5", 1), MoveItem("Sc3", 2),  MoveItem("Da5", 2),
                            MoveItem("d4", 2),   MoveItem("Sf6", 2),  MoveItem("Sf3", 3),
                            MoveItem("Lg4", 3),  MoveItem("Le2", 3),  MoveItem("Sc6", 3),
                            MoveItem("O-O", 4),  MoveItem("0-0-0", 4)};
    const TreeTranslation san = GermanTreeToSan(german);
    ASSERT_FALSE(san.fault) << san.fault->move << ": " << san.fault->reason;
    EXPECT_EQ(MainLineMoves(san.moves),
              (std::vector<std::string>{"e4", "d5", "exd5", "Qxd5", "Nc3", "Qa5", "d4", "Nf6",
                                        "Nf3", "Bg4", "Be2", "Nc6", "O-O", "O-O-O"}));
    const TreeTranslation back = SanTreeToGerman(san.moves);
    ASSERT_FALSE(back.fault);
    EXPECT_EQ(MainLineMoves(back.moves),
              (std::vector<std::string>{"e4", "d5", "ed5:", "Dd5:", "Sc3", "Da5", "d4", "Sf6",
                                        "Sf3", "Lg4", "Le2", "Sc6", "0-0", "0-0-0"}));
    const TreeTranslation broken =
        GermanTreeToSan({MoveItem("e4", 1), MoveItem("e5", 1), MoveItem("Ke3", 4)});
    ASSERT_TRUE(broken.fault);
    EXPECT_EQ(broken.fault->line, 4);
    EXPECT_EQ(broken.fault->move, "Ke3");
}

TEST(MoveTranslation, VariationsPlayFromThePositionBeforeTheirMove) {
    const PgnLine san = {
        MoveItem("e4"),
        MoveItem("e5"),
        VariationItem({MoveItem("c5"), MoveItem("Nf3"), VariationItem({MoveItem("Nc3")})}),
        MoveItem("Nf3"),
        MoveItem("--"),
        MoveItem("Bc4")};
    const TreeTranslation german = SanTreeToGerman(san);
    ASSERT_FALSE(german.fault) << german.fault->move << ": " << german.fault->reason;
    EXPECT_EQ(Tree(german.moves), "e4 e5 (c5 Sf3 (Sc3)) Sf3 -- Lc4");
    const TreeTranslation back = GermanTreeToSan(german.moves);
    ASSERT_FALSE(back.fault);
    EXPECT_EQ(Tree(back.moves), Tree(san));
    // Long algebraic notation, with and without its dash.
    const TreeTranslation longForm =
        SanTreeToGerman({MoveItem("e2-e4"), MoveItem("e7e5"), MoveItem("Ng1-f3"),
                         MoveItem("Nb8xc6"), MoveItem("Bf1-b5")});
    ASSERT_FALSE(longForm.fault) << longForm.fault->move << ": " << longForm.fault->reason;
    EXPECT_EQ(Tree(longForm.moves), "e4 e5 Sf3 Sc6 Lb5");
    EXPECT_EQ(
        Tree(GermanTreeToSan({MoveItem("e2-e4"), MoveItem("e7-e5"), MoveItem("Sg1-f3")}).moves),
        "e4 e5 Nf3");
    // A variation's move that does not play costs the whole tree.
    const TreeTranslation broken =
        SanTreeToGerman({MoveItem("e4"), VariationItem({MoveItem("e5", 7)})});
    ASSERT_TRUE(broken.fault);
    EXPECT_EQ(broken.fault->line, 7);
    EXPECT_TRUE(broken.moves.empty());
}

TEST(TextEncoding, SpellsLettersOutsideCodePage437InLatinOnes) {
    struct Case {
        const char* utf8;
        const char* cp437;
        bool transliterated;
        bool lost;
    };
    const Case cases[] = {
        {"M\xC3\xBCller", "M\x81ller", false, false},
        {"Ivanovi\xC4\x87, Bo\xC5\xBEidar", "Ivanovic, Bozidar", true, false},
        {"\xD0\x9A\xD0\xB0\xD1\x81\xD0\xBF\xD0\xB0\xD1\x80\xD0\xbe\xD0\xb2", "Kasparov", true,
         false},
        {"\xD0\xA8\xD0\xB8\xD1\x80\xD0\xbe\xD0\xb2", "Shirov", true, false},
        {"\xE4\xB8\xAD", "", false, true},
        // No control byte, whatever glyph code page 437 draws there.
        {"0.28 \xE2\x86\x92 -0.56 \xE2\x97\x99\xE2\x97\x8B\xE2\x99\xAA\xC2\xA7",
         "0.28 -> -0.56 oo#S", true, false},
        {"a\tb\x01"
         "c\x7F",
         "a bc", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        const Cp437Text text = ToCp437Text(c.utf8);
        EXPECT_EQ(text.text, c.cp437);
        EXPECT_EQ(text.transliterated, c.transliterated);
        EXPECT_EQ(text.lost, c.lost);
    }
}

games::TGameRecord Record(const char* date, const char* result) {
    games::TGameRecord r;
    r.Event = "AVRO-Turnier, Rotterdam";
    r.Date = date;
    r.Result = result;
    r.Opening = "Nimzoindisch";
    r.WhiteName = "Michail Botwinnik";
    r.WhiteRating = "2650";
    r.BlackName = "Jos\x82 Ra\xA3l Capablanca";
    r.GameFile = "avro1938.txt";
    return r;
}

std::string Tag(const PgnOut& game, const std::string& name) {
    for (const auto& [key, value] : game.tags)
        if (key == name) return value;
    return "(none)";
}

PgnGame ReadOne(const std::string& text) {
    const auto read = ReadPgn(text);
    EXPECT_EQ(read.size(), 1u);
    EXPECT_FALSE(read.empty() || read[0].fault);
    return read.empty() ? PgnGame{} : read[0].game;
}

TEST(RecordPgn, TagsTheFieldsAndKeepsWhatTheyCannotSayInOneComment) {
    struct Case {
        const char* date;
        const char* result;
        const char* dateTag;
        const char* resultTag;
        const char* comment;
    };
    const Case cases[] = {
        {"22.11.1938", "1-0", "1938.11.22", "1-0", ""},
        {"1938", "1/2-1/2", "1938.??.??", "1/2-1/2", ""},
        {"", "", "????.??.??", "*", ""},
        {"3.5.1938", "1:0", "1938.05.03", "1-0", "{Datum: 3.5.1938 | Ausgang: 1:0}"},
        {"Herbst 1938", "Wei\xE1 gewinnt", "????.??.??", "*",
         "{Datum: Herbst 1938 | Ausgang: Wei\xC3\x9F gewinnt}"},
        {"1938", "\xAB-\xAB", "1938.??.??", "1/2-1/2", "{Ausgang: \xC2\xBD-\xC2\xBD}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        const games::TGameRecord record = Record(c.date, c.result);
        const ExportedGame out = RecordToPgn(record, std::nullopt);
        EXPECT_EQ(Tag(out.pgn, "Date"), c.dateTag);
        EXPECT_EQ(Tag(out.pgn, "Result"), c.resultTag);
        EXPECT_EQ(out.pgn.result, c.resultTag);
        EXPECT_EQ(Tree(out.pgn.moves), c.comment);
        EXPECT_EQ(Tag(out.pgn, "Site"), "(none)");
        EXPECT_EQ(Tag(out.pgn, "Black"), "Jos\xC3\xA9 Ra\xC3\xBAl Capablanca");
        EXPECT_EQ(Tag(out.pgn, "WhiteDWZ"), "2650");
        EXPECT_EQ(Tag(out.pgn, "BlackDWZ"), "(none)");
        EXPECT_EQ(Tag(out.pgn, "WhiteElo"), "(none)");

        const ImportedGame back = RecordFromPgn(ReadOne(WritePgn(out.pgn)));
        EXPECT_TRUE(back.notes.empty());
        games::TGameRecord expected = record;
        expected.GameFile = "";
        EXPECT_TRUE(games::SameTextFields(back.record, expected))
            << back.record.Date.Str() << " / " << back.record.Result.Str();
        EXPECT_EQ(back.gameFile, "avro1938.txt");
    }
}

TEST(RecordPgn, ExportCarriesTheWholeGameFile) {
    const games::TGameRecord record = Record("1938", "1-0");
    const ExportedGame none = RecordToPgn(record, std::string_view("Kein Zug,\r\nnur Text.\r\n"));
    EXPECT_EQ(Tree(none.pgn.moves), "{Kein Zug, nur Text.}");
    const ExportedGame broken = RecordToPgn(record, std::string_view("\r\n1.e4 e5 2.Ke3 1-0\r\n"));
    EXPECT_EQ(Tree(broken.pgn.moves), "{1.e4 e5 2.Ke3 1-0}");
    ASSERT_EQ(broken.warnings.size(), 1u);
    EXPECT_EQ(broken.warnings[0], "2: move Ke3: no legal move fits; the text goes into a comment");
    const ExportedGame played = RecordToPgn(
        record, std::string_view("Vorweg\r\n\r\n1.e4 e5 2.Sf3 !? Sc6 1-0\r\n\r\nDanach.\r\n"));
    EXPECT_EQ(Tree(played.pgn.moves), "{Vorweg} e4 e5 Nf3 $5 Nc6 {Danach.}");
    // A set-up position that is no position: the whole text goes into the comment.
    const ExportedGame badFen =
        RecordToPgn(record, std::string_view("Stellung:      8/8/8 w - -\r\n\r\n1.e4 *\r\n"));
    EXPECT_EQ(Tree(badFen.pgn.moves), "{Stellung:      8/8/8 w - - 1.e4 *}");
    ASSERT_EQ(badFen.warnings.size(), 1u);
    // Variations nested too deep to play: the text goes into the comment.
    std::string nested = "1.e4 ";
    for (int i = 0; i < 30'000; ++i)
        nested += "(1.d4 ";
    const ExportedGame deep = RecordToPgn(record, std::string_view(nested));
    ASSERT_EQ(deep.warnings.size(), 1u);
    EXPECT_EQ(deep.warnings[0], "1: variations nested more than 255 deep; the text goes into a "
                                "comment");
    ASSERT_EQ(deep.pgn.moves.size(), 1u);
    EXPECT_EQ(deep.pgn.moves[0].text.size(), nested.size() - 1);
    // A name that the record had to cut comes whole from the game file's head.
    games::TGameRecord cut = record;
    cut.WhiteName = std::string(30, 'W');
    const ExportedGame whole = RecordToPgn(
        cut, std::string_view("Wei\xE1:          " + std::string(30, 'W') + "\r\n\r\n1.e4 *\r\n"));
    EXPECT_EQ(Tag(whole.pgn, "White"), std::string(30, 'W'));
}

TEST(RecordPgn, ImportTakesEachKindOfGame) {
    struct Case {
        const char* name;
        std::string pgn;
        const char* skip;    // the reason, or "" when it imports
        const char* opening; // the record's field
        const char* whiteDwz;
        std::vector<std::string> notes;
        const char* gameFile; // what the game file holds, or "" when skipped
    };
    const Case cases[] = {
        {"set-up position",
         "[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 0 40\"]\n40... Kd7 41. e4 *\n",
         "",
         "",
         "",
         {},
         "Stellung:      4k3/8/8/8/8/8/4P3/4K3 b - - 0 40\r\n\r\n40...Kd7 41.e4 *\r\n"},
        {"broken FEN",
         "[SetUp \"1\"]\n[FEN \"4k3/8/8 w - -\"]\n1. e4 *\n",
         "a FEN's board must have eight ranks of eight squares",
         "",
         "",
         {},
         ""},
        {"null move", "1. e4 -- 2. d4 Z0 3. c4 *\n", "", "", "", {}, "1.e4 -- 2.d4 -- 3.c4 *\r\n"},
        {"suffixes and NAGs",
         "1. e4!! e5?! 2. Nf3 $14 *\n",
         "",
         "",
         "",
         {},
         "1.e4!! e5?! 2.Sf3 $14 *\r\n"},
        {"variations",
         "1. e4 e5 (1... c5 2. Nf3 (2. c3)) 2. Nf3 *\n",
         "",
         "",
         "",
         {},
         "1.e4 e5 (1...c5 2.Sf3 (2.c3)) 2.Sf3 *\r\n"},
        {"illegal move", "1. e4 e5 2. Ke3 *\n", "move Ke3: no legal move fits", "", "", {}, ""},
        {"promotion in lower case",
         "[FEN \"8/P7/8/8/8/8/8/k6K w - - 0 1\"]\n1. a8=q *\n",
         "",
         "",
         "",
         {},
         "Stellung:      8/P7/8/8/8/8/8/k6K w - - 0 1\r\n\r\n1.a8D+ *\r\n"},
        {"Chess960",
         "[Variant \"Chess960\"]\n[FEN \"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w "
         "HFhf - "
         "2 9\"]\n9. g3 *\n",
         "a game of Chess960: only standard chess is imported",
         "",
         "",
         {},
         ""},
        {"atomic",
         "[Variant \"Atomic\"]\n1. e4 *\n",
         "a game of Atomic: only standard chess is imported",
         "",
         "",
         {},
         ""},
        {"lichess's standard chess from a position",
         "[Variant \"From Position\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\"]\n1. e4 *\n",
         "",
         "",
         "",
         {},
         "Stellung:      4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\r\nVariant:       From "
         "Position\r\n\r\n1.e4 "
         "*\r\n"},
        {"ratings",
         "[WhiteElo \" 2500\"]\n[BlackElo \"not a number\"]\n1. e4 *\n",
         "",
         "",
         "2500",
         {"BlackElo \"not a number\" is no rating of up to four digits; the game file keeps it"},
         "Elo(Schwarz):  not a number\r\nElo(Wei\xE1):      2500\r\n\r\n1.e4 *\r\n"},
        {"lowercase piece", "1. e4 e5 2. nf3 *\n", "move nf3: not a move", "", "", {}, ""},
        {"Elo",
         "[WhiteElo \"2700\"]\n[BlackElo \"2650\"]\n[BlackDWZ \"2400\"]\n1. e4 *\n",
         "",
         "",
         "2700",
         {},
         "Elo(Schwarz):  2650\r\nElo(Wei\xE1):     2700\r\n\r\n1.e4 *\r\n"},
        {"ECO", "[ECO \"C41\"]\n1. e4 *\n", "", "", "", {}, "ECO:           C41\r\n\r\n1.e4 *\r\n"},
        {"transliteration",
         "[Site \"Beograd \xD0\x91\xD0\xB5\xD0\xbe\xD0\xb3\xD1\x80\xD0\xb0\xD0\xb4\"]\n1. e4 *\n",
         "",
         "",
         "",
         {"Site spelled in Latin letters: Beograd Beograd"},
         "Ort:           Beograd Beograd\r\n"
         "UTF-8:         Beograd \\u0411\\u0435\\u043E\\u0433\\u0440\\u0430\\u0434\r\n\r\n1.e4 "
         "*\r\n"},
        {"comment outside code page 437",
         "1. e4 {\xC4\x86"
         "evapi} *\n",
         "",
         "",
         "",
         {"comments spelled in Latin letters where they had to be"},
         "1.e4 {Cevapi} *\r\n"},
        // Glyphs that code page 437 draws at control bytes are spelled out:
        // "\u2192" at 0x1A would end the game file, "\u25D9" at 0x0A break its line.
        {"control glyphs",
         "[Event \"A \xE2\x86\x92 B\"]\n1. e4 {(0.28 \xE2\x86\x92 -0.56) Inaccuracy. "
         "\xE2\x97\x99 \xE2\x97\x8B \xE2\x99\xAA \xE2\x86\x90\t\xC2\xA7 \x7F} *\n",
         "",
         "",
         "",
         {"Event spelled in Latin letters: A -> B",
          "comments spelled in Latin letters where they had to be",
          "comments: characters without a code page 437 form left out"},
         "Veranstaltung: A -> B\r\nUTF-8:         A \\u2192 B\r\n\r\n1.e4 {(0.28 -> -0.56) "
         "Inaccuracy. o o # <- S} *\r\n"},
        {"annotation before the first move",
         "$10 (1. d4 d5) 1. e4 *\n",
         "",
         "",
         "",
         {},
         "$10 (1.d4 d5) 1.e4 *\r\n"},
        {"result only in the movetext",
         "[Result \"*\"]\n1. e4 1/2-1/2\n",
         "",
         "",
         "",
         {},
         "Ergebnis:      1/2-1/2\r\n\r\n1.e4 \xAB-\xAB\r\n"},
        {"results that disagree",
         "[Result \"1-0\"]\n1. e4 0-1\n",
         "",
         "",
         "",
         {"Result tag 1-0, the moves end with 0-1; the record takes the tag, the game file keeps "
          "both"},
         "Ergebnis:      1-0\r\n\r\n1.e4 0-1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportedGame game = RecordFromPgn(ReadOne(c.pgn));
        EXPECT_EQ(game.skip ? game.skip->message : "", c.skip);
        if (game.skip) continue;
        EXPECT_EQ(game.record.Opening, c.opening);
        EXPECT_EQ(game.record.WhiteRating, c.whiteDwz);
        EXPECT_EQ(game.notes, c.notes);
        EXPECT_EQ(WriteGameFile(game.file), c.gameFile);
        EXPECT_EQ(game.eloAsDwz, !std::string(c.whiteDwz).empty());
    }
}

// A game as lichess exports it with its computer analysis.
const std::string kLichessGame =
    "[Event \"Rated Blitz game\"]\n[Site \"https://lichess.org/abcdefgh\"]\n"
    "[Date \"2023.04.01\"]\n[White \"alice\"]\n[Black \"bob\"]\n[Result \"0-1\"]\n"
    "[UTCDate \"2023.04.01\"]\n[UTCTime \"10:00:00\"]\n[WhiteElo \"1500\"]\n"
    "[BlackElo \"1600\"]\n[WhiteRatingDiff \"-6\"]\n[BlackRatingDiff \"+5\"]\n"
    "[Variant \"Standard\"]\n[TimeControl \"180+0\"]\n[ECO \"C50\"]\n"
    "[Opening \"Italian Game: Blackburne Shilling Gambit\"]\n[Termination \"Normal\"]\n"
    "[Annotator \"lichess.org\"]\n\n"
    "1. e4 { [%eval 0.36] [%clk 0:03:00] } 1... e5 { [%eval 0.28] [%clk 0:03:00] } 2. Nf3 "
    "{ [%eval 0.3] } 2... Nc6 3. Bc4 3... Nd4?! { (0.3 \xE2\x86\x92 0.95) Inaccuracy. Be7 "
    "was best. } { [%eval 0.95] } (3... Bc5 4. c3) 4. Nxe5?? { (0.95 \xE2\x86\x92 -3.2) "
    "Blunder. Nxd4 was best. } (4. Nxd4 exd4 5. O-O) 4... Qg5 $1 5. Nxf7 Qxg2 6. Rf1 Qxe4+ "
    "7. Be2 Nf3# { Black wins by checkmate. } 0-1\n\n";

TEST(RecordPgn, AnImportedGameGoesOutAsItCameInAndComesBackTheSame) {
    struct Case {
        const char* name;
        std::string pgn;
        std::vector<std::string> exported; // parts of the PGN that export writes
    };
    const Case cases[] = {
        {"lichess",
         kLichessGame,
         {"1. e4 {[%eval 0.36] [%clk 0:03:00]} 1... e5", "3. Bc4 Nd4 $6 {(0.3 -> 0.95) Inaccuracy.",
          "(3... Bc5 4. c3) 4. Nxe5 $4", "4... Qg5 $1 5. Nxf7",
          "Nf3# {Black wins by checkmate.} 0-1", "[Variant \"Standard\"]", "[WhiteElo \"1500\"]"}},
        {"annotation before the first move",
         "$10 (1. d4 d5) 1. e4 *\n",
         {"\n$10 (1. d4 d5) 1. e4 *\n"}},
        {"result only in the movetext",
         "[Result \"*\"]\n1. e4 1/2-1/2\n",
         {"[Result \"1/2-1/2\"]", "1. e4 1/2-1/2\n"}},
        {"results that disagree",
         "[Result \"1-0\"]\n1. e4 0-1\n",
         {"[Result \"1-0\"]", "1. e4 0-1\n"}},
        {"every tag as written",
         "[Site \"Wien\"]\n[Site \"Linz\"]\n[White \"A\"]\n[White \"B\"]\n[whiteTeam \"T\"]\n"
         "[Ort \"O\"]\n[1a \"b\"]\n[WhiteElo \"\"]\n[Opening \"?\"]\n[Black \"\"]\n"
         "[Annotator \"  two blanks \"]\n[ECO \"\"]\n1. e4 *\n",
         {"[Site \"Wien\"]", "[White \"A\"]", "[Black \"\"]", "[Site \"Linz\"]", "[White \"B\"]",
          "[whiteTeam \"T\"]", "[Ort \"O\"]", "[1a \"b\"]", "[WhiteElo \"\"]", "[Opening \"?\"]",
          "[Annotator \"  two blanks \"]", "[ECO \"\"]"}},
        {"comments without moves", "{one} {two} *\n", {"\n{one two} *\n"}},
        {"names outside code page 437",
         "[White \"\xD0\x9A\xD0\xB0\xD1\x80\xD0\xBF\xD0\xBE\xD0\xB2 \\\\ \xE2\x86\x92\"]\n"
         "[Site \"Beograd \xD0\x91\xD0\xB5\xD0\xBE\"]\n1. e4 *\n",
         {"[White \"\xD0\x9A\xD0\xB0\xD1\x80\xD0\xBF\xD0\xBE\xD0\xB2 \\\\ \xE2\x86\x92\"]",
          "[Site \"Beograd \xD0\x91\xD0\xB5\xD0\xBE\"]"}},
        {"a second result and a date longer than its field",
         "[Result \"*\"]\n[Result \"0-1\"]\n[Date \"" + std::string(40, 'F') + "\"]\n1. e4 *\n",
         {"[Result \"*\"]", "[Result \"0-1\"]", "{Datum: " + std::string(40, 'F') + "} 1. e4 *"}},
        {"a NAG without a move", "$1 *\n", {"\n$1 *\n"}},
        {"a '}' in a line comment", "1. e4 ; a } b\n*\n", {"1. e4 ;a } b\n*\n"}},
        {"ratings that are no clean numbers",
         "[WhiteElo \" 2500\"]\n[WhiteDWZ \"12345\"]\n[BlackElo \"not a number\"]\n1. e4 *\n",
         {"[WhiteDWZ \"12345\"]", "[WhiteElo \" 2500\"]", "[BlackElo \"not a number\"]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportedGame imported = RecordFromPgn(ReadOne(c.pgn));
        ASSERT_FALSE(imported.skip) << imported.skip->message;
        const std::string gameFile = WriteGameFile(imported.file);
        for (const char ch : gameFile)
            EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 && ch != '\r' && ch != '\n')
                << gameFile;
        const ExportedGame exported = RecordToPgn(imported.record, std::string_view(gameFile));
        EXPECT_TRUE(exported.warnings.empty());
        const std::string pgn = WritePgn(exported.pgn);
        for (const std::string& part : c.exported)
            EXPECT_NE(pgn.find(part), std::string::npos) << part << "\n" << pgn;
        const ImportedGame again = RecordFromPgn(ReadOne(pgn));
        ASSERT_FALSE(again.skip);
        EXPECT_EQ(WriteGameFile(again.file), gameFile);
        EXPECT_EQ(games::EncodeGameRecord(again.record), games::EncodeGameRecord(imported.record));
    }
}

TEST(RecordPgn, ImportCutsToTheFieldsAndSaysSo) {
    const ImportedGame game = RecordFromPgn(ReadOne("[Event \"" + std::string(30, 'E') +
                                                    "\"]\n[Site \"Wien\"]\n"
                                                    "[White \"\xE4\xB8\xAD Euro\"]\n"
                                                    "[WhiteDWZ \"12345\"]\n"
                                                    "[Date \"1998.05.??\"]\n"
                                                    "[Result \"1/2-1/2\"]\n*\n"));
    EXPECT_EQ(game.record.Event, std::string(25, 'E'));
    EXPECT_EQ(game.record.WhiteName, "Euro");
    EXPECT_EQ(game.record.WhiteRating, "");
    EXPECT_EQ(game.record.Date, "Mai 1998");
    EXPECT_EQ(game.record.Result, "1/2-1/2");
    EXPECT_EQ(game.notes, (std::vector<std::string>{
                              "White: characters without a code page 437 form left out",
                              "Event cut to 25 characters",
                              "WhiteDWZ \"12345\" is no rating of up to four digits; the game "
                              "file keeps it"}));
}

} // namespace

namespace {

// A classifier that knows one opening.
std::string Spanish(const std::vector<std::string>& moves) {
    const std::vector<std::string> spanish = {"e4", "e5", "Sf3", "Sc6", "Lb5"};
    if (moves.size() >= spanish.size() && std::equal(spanish.begin(), spanish.end(), moves.begin()))
        return "Spanisch";
    return {};
}

} // namespace

TEST(RecordPgn, AGameWithoutOpeningTagIsNamedByItsMovesAndGoesOutWithoutOne) {
    const std::string moves = "1. e4 e5 2. Nf3 Nc6 3. Bb5+ a6 *\n";
    const ImportedGame named = RecordFromPgn(ReadOne("[White \"A\"]\n" + moves), Spanish);
    EXPECT_EQ(named.record.Opening, "Spanisch");
    const std::string file = WriteGameFile(named.file);
    EXPECT_EQ(file.find("Er\x94"
                        "ffnung:"),
              std::string::npos);
    EXPECT_EQ(Tag(RecordToPgn(named.record, std::string_view(file), Spanish).pgn, "Opening"),
              "(none)");
    // A name the user gave the game instead goes out.
    games::TGameRecord edited = named.record;
    edited.Opening = "Ruy Lopez";
    EXPECT_EQ(Tag(RecordToPgn(edited, std::string_view(file), Spanish).pgn, "Opening"),
              "Ruy Lopez");
    // An Opening tag wins, and goes out again.
    const ImportedGame tagged =
        RecordFromPgn(ReadOne("[White \"A\"]\n[Opening \"Ruy Lopez\"]\n" + moves), Spanish);
    EXPECT_EQ(tagged.record.Opening, "Ruy Lopez");
    EXPECT_EQ(
        Tag(RecordToPgn(tagged.record, std::string_view(WriteGameFile(tagged.file)), Spanish).pgn,
            "Opening"),
        "Ruy Lopez");
    EXPECT_EQ(RecordFromPgn(ReadOne("1. d4 *\n"), Spanish).record.Opening, "");
    // An empty field that the moves would fill goes out as an empty tag, and
    // comes back empty.
    games::TGameRecord cleared = named.record;
    cleared.Opening = "";
    const ExportedGame empty = RecordToPgn(cleared, std::string_view(file), Spanish);
    EXPECT_EQ(Tag(empty.pgn, "Opening"), "");
    EXPECT_EQ(RecordFromPgn(ReadOne(WritePgn(empty.pgn)), Spanish).record.Opening, "");
}

TEST(PgnReader, AGameTooLargeToBeOneCostsOnlyItself) {
    std::string text = "[Event \"huge\"]\n1. e4 ";
    for (int i = 0; i < 1'000'000; ++i)
        text += "e5 "; // 3 MB on one line, then more lines
    text += "\n";
    text += text.substr(text.find('\n') + 1);
    text += "*\n[Event \"next\"]\n1. d4 *\n";
    const auto games = ReadPgn(text);
    ASSERT_EQ(games.size(), 2u);
    ASSERT_TRUE(games[0].fault);
    EXPECT_EQ(games[0].fault->message, "longer than 128 KB, the most a game may take");
    ASSERT_FALSE(games[1].fault);
    EXPECT_EQ(*games[1].game.Tag("Event"), "next");
}
