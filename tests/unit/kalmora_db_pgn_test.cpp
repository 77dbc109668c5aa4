// kalmora-db's PGN reader and writer, the move sequence of game files, and
// a record's way to a PGN game and back.
#include "kalmora_db/game_text.h"
#include "kalmora_db/move_translation.h"
#include "kalmora_db/pgn_reader.h"
#include "kalmora_db/pgn_writer.h"
#include "kalmora_db/record_pgn.h"

#include "games/game_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace kalmora_db;

std::string Moves(const PgnGame& game) {
    std::string out;
    for (const PgnMove& m : game.moves)
        out += (out.empty() ? "" : " ") + m.text;
    return out;
}

TEST(PgnReader, ReadsTagsMovesAndResultsAndPassesOverTheRest) {
    const PgnRead read = ReadPgn("\xEF\xBB\xBF% a line for some other program\n"
                                 "[Event \"Wien \\\"1910\\\"\"]\n"
                                 "[White \"R\xC3\xA9ti\"]\n"
                                 "\n"
                                 "{Datum: 1910} ; a line comment\n"
                                 "1. e4 c6 2.d4 d5!? $1 (2... e5 {no} (2... g6)) 3... Nc3\n"
                                 "{after the moves} dxe4 1-0\n"
                                 "[Event \"two\"]\n"
                                 "1. d4 *\n"
                                 "[Event \"three: no result\"]\n"
                                 "1. c4 e5\n"
                                 "[Event \"four\"]\n");
    ASSERT_FALSE(read.error) << read.error->line << ": " << read.error->message;
    ASSERT_EQ(read.games.size(), 4u);
    const PgnGame& first = read.games[0];
    EXPECT_EQ(first.line, 2);
    ASSERT_TRUE(first.Tag("Event"));
    EXPECT_EQ(*first.Tag("Event"), "Wien \"1910\"");
    EXPECT_EQ(*first.Tag("White"), "R\xC3\xA9ti");
    EXPECT_FALSE(first.Tag("Black"));
    EXPECT_EQ(first.leading_comments, (std::vector<std::string>{"Datum: 1910", "a line comment"}));
    EXPECT_EQ(Moves(first), "e4 c6 d4 d5!? Nc3 dxe4");
    EXPECT_EQ(first.moves.back().line, 7);
    EXPECT_EQ(first.result, "1-0");
    EXPECT_EQ(Moves(read.games[1]), "d4");
    EXPECT_EQ(read.games[1].result, "*");
    EXPECT_EQ(Moves(read.games[2]), "c4 e5");
    EXPECT_EQ(read.games[2].result, "");
    EXPECT_EQ(*read.games[3].Tag("Event"), "four");
}

TEST(PgnReader, NamesTheLineOfWhatItCannotRead) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"[Event \"a\"]\n[Site \"b]\n", 2, "a tag value without its closing '\"'"},
        {"[Event]\n", 1, "a tag must read [Name \"value\"]"},
        {"\n\n1. e4 {open\ncomment\n", 3, "a comment without its '}'"},
        {"1. e4 e5 )\n", 1, "')' without its '('"},
        {"1. e4 (1. d4\n", 1, "a variation without its ')'"},
        {"1. e4\n2. -- e5\n", 2, "cannot read '--' as a move"},
        {"1. e4 }\n", 1, "unexpected '}'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PgnRead read = ReadPgn(c.text);
        ASSERT_TRUE(read.error);
        EXPECT_EQ(read.error->line, c.line);
        EXPECT_EQ(read.error->message, c.message);
    }
}

TEST(PgnWriter, WritesLinesOfAtMost79CharactersThatReadBack) {
    PgnOut game;
    game.tags = {{"Event", "a \"quoted\" \\ name"}, {"Result", "0-1"}};
    game.comments = {"Datum: {Herbst} 1990", std::string(100, 'x')};
    for (int i = 0; i < 30; ++i)
        game.san.push_back(i % 2 ? "Nf6" : "Nf3");
    game.result = "0-1";
    const std::string text = WritePgn(game);
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start);
        if (line.find(' ') != std::string::npos) {
            EXPECT_LE(line.size(), 79u) << line;
        }
    }
    const PgnRead read = ReadPgn(text);
    ASSERT_FALSE(read.error);
    ASSERT_EQ(read.games.size(), 1u);
    EXPECT_EQ(*read.games[0].Tag("Event"), "a \"quoted\" \\ name");
    EXPECT_EQ(read.games[0].leading_comments.front(), "Datum: {Herbst) 1990");
    EXPECT_EQ(read.games[0].moves.size(), 30u);
    EXPECT_EQ(read.games[0].result, "0-1");
}

TEST(GameText, FindsTheMoveSequenceAfterTheHeadAndStopsAtItsEnd) {
    const std::string text = "Die Opernpartie\r\n"
                             "Ergebnis:     1-0\r\n"
                             "\r\n"
                             "1.e4 e5 2.Sf3 d6 3.d4 Lg4 4.de5: Lf3:\r\n"
                             "5.Df3: de5: 6.Lc4 1-0\r\n"
                             "\r\n"
                             "Mit 7.Db3 greift Wei\xE1 an.\r\n";
    const GameMoves found = FindGameMoves(text);
    ASSERT_TRUE(found.found);
    ASSERT_EQ(found.moves.size(), 11u);
    EXPECT_EQ(found.moves[7].text, "Lf3:");
    EXPECT_EQ(found.moves[8].line, 5);
    EXPECT_EQ(found.result, "1-0");
    EXPECT_EQ(FindGameMoves("1.e4 e5 2.Sf3 Sc6 und so weiter 3.Lb5").moves.size(), 4u);
    EXPECT_EQ(FindGameMoves("1...e5 2.Sf3").moves.size(), 2u);
    EXPECT_FALSE(FindGameMoves("Eine Partie ohne Z\x81ge.\r\n1. Runde\r\n").found);
    EXPECT_FALSE(FindGameMoves("").found);
}

TEST(GameText, WritesAGameFileThatReadsBackToTheSameMoves) {
    std::vector<std::string> german;
    for (int i = 0; i < 40; ++i)
        german.push_back(i % 2 ? "Sf6" : "Sg1");
    const std::string text =
        WriteGameFile({"Paul Morphy", "", "Paris", "1858", "1-0", ""}, german, "1-0");
    EXPECT_EQ(text.substr(0, 43), "Wei\xE1:          Paul Morphy\r\n"
                                  "Veranstaltung: ");
    EXPECT_EQ(text.find('\n') - 1, text.find('\r'));
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        EXPECT_LE(end - start, 76u);
    EXPECT_EQ(text.substr(text.size() - 5), "1-0\r\n");
    const GameMoves back = FindGameMoves(text);
    ASSERT_EQ(back.moves.size(), german.size());
    EXPECT_EQ(back.moves[39].text, "Sf6");
    EXPECT_EQ(back.result, "1-0");
}

TEST(MoveTranslation, GermanTextsBecomeSanAndBackWhateverTheirMarks) {
    const std::vector<WrittenToken> german = {
        {"e4", 1},  {"d5", 1},  {"ed5:", 1}, {"Dxd5", 1}, {"Sc3", 2}, {"Da5", 2}, {"d4", 2},
        {"Sf6", 2}, {"Sf3", 3}, {"Lg4", 3},  {"Le2", 3},  {"Sc6", 3}, {"O-O", 4}, {"0-0-0", 4}};
    const Translation san = GermanToSan(german);
    ASSERT_FALSE(san.fault) << san.fault->move << ": " << san.fault->reason;
    EXPECT_EQ(san.moves,
              (std::vector<std::string>{"e4", "d5", "exd5", "Qxd5", "Nc3", "Qa5", "d4", "Nf6",
                                        "Nf3", "Bg4", "Be2", "Nc6", "O-O", "O-O-O"}));
    std::vector<WrittenToken> sans;
    for (const std::string& m : san.moves)
        sans.push_back({m, 1});
    const Translation back = SanToGerman(sans);
    ASSERT_FALSE(back.fault);
    EXPECT_EQ(back.moves,
              (std::vector<std::string>{"e4", "d5", "ed5:", "Dd5:", "Sc3", "Da5", "d4", "Sf6",
                                        "Sf3", "Lg4", "Le2", "Sc6", "0-0", "0-0-0"}));
    const Translation broken = GermanToSan({{"e4", 1}, {"e5", 1}, {"Ke3", 4}});
    ASSERT_TRUE(broken.fault);
    EXPECT_EQ(broken.fault->line, 4);
    EXPECT_EQ(broken.fault->move, "Ke3");
    EXPECT_EQ(broken.moves.size(), 2u);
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

TEST(RecordPgn, TagsTheFieldsAndKeepsWhatTheyCannotSayInComments) {
    struct Case {
        const char* date;
        const char* result;
        const char* date_tag;
        const char* result_tag;
        std::vector<std::string> comments;
    };
    const Case cases[] = {
        {"22.11.1938", "1-0", "1938.11.22", "1-0", {}},
        {"1938", "0-1", "1938.??.??", "0-1", {}},
        {"", "", "????.??.??", "*", {}},
        {"3.5.1938", "1:0", "1938.05.03", "1-0", {"Datum: 3.5.1938", "Ausgang: 1:0"}},
        {"Herbst 1938",
         "Wei\xE1 gewinnt",
         "????.??.??",
         "*",
         {"Datum: Herbst 1938", "Ausgang: Wei\xC3\x9F gewinnt"}},
        {"1938", "remis", "1938.??.??", "1/2-1/2", {"Ausgang: remis"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        const games::TGameRecord record = Record(c.date, c.result);
        const ExportedGame out = RecordToPgn(record, std::nullopt);
        EXPECT_EQ(Tag(out.pgn, "Date"), c.date_tag);
        EXPECT_EQ(Tag(out.pgn, "Result"), c.result_tag);
        EXPECT_EQ(out.pgn.result, c.result_tag);
        EXPECT_EQ(out.pgn.comments, c.comments);
        EXPECT_EQ(Tag(out.pgn, "Site"), "?");
        EXPECT_EQ(Tag(out.pgn, "Black"), "Jos\xC3\xA9 Ra\xC3\xBAl Capablanca");
        EXPECT_EQ(Tag(out.pgn, "WhiteDWZ"), "2650");
        EXPECT_EQ(Tag(out.pgn, "BlackDWZ"), "(none)");
        EXPECT_EQ(Tag(out.pgn, "WhiteElo"), "(none)");

        const PgnRead read = ReadPgn(WritePgn(out.pgn));
        ASSERT_EQ(read.games.size(), 1u);
        const ImportedGame back = RecordFromPgn(read.games[0]);
        EXPECT_TRUE(back.cut_notes.empty());
        games::TGameRecord expected = record;
        expected.GameFile = "";
        EXPECT_TRUE(games::SameTextFields(back.record, expected))
            << back.record.Date.Str() << " / " << back.record.Result.Str();
        EXPECT_EQ(back.game_file, "avro1938.txt");
    }
}

TEST(RecordPgn, ATextWithoutMovesBecomesAComment) {
    const ExportedGame none =
        RecordToPgn(Record("1938", "1-0"), std::string_view("Kein Zug,\r\nnur Text.\r\n"));
    EXPECT_TRUE(none.pgn.san.empty());
    EXPECT_EQ(none.pgn.comments, (std::vector<std::string>{"Kein Zug, nur Text."}));
    const ExportedGame broken =
        RecordToPgn(Record("1938", "1-0"), std::string_view("\r\n1.e4 e5 2.Ke3 1-0\r\n"));
    EXPECT_TRUE(broken.pgn.san.empty());
    ASSERT_EQ(broken.warnings.size(), 1u);
    EXPECT_EQ(broken.warnings[0], "2: move Ke3: no legal move fits; the text goes into a comment");
    const ExportedGame played = RecordToPgn(Record("1938", "1-0"), std::string_view("1.e4 e5 1-0"));
    EXPECT_EQ(played.pgn.san, (std::vector<std::string>{"e4", "e5"}));
}

TEST(RecordPgn, ImportCutsToTheFieldsAndSaysSo) {
    const PgnRead read = ReadPgn("[Event \"" + std::string(30, 'E') +
                                 "\"]\n[Site \"Wien\"]\n"
                                 "[White \"\xE2\x82\xAC Euro\"]\n[WhiteDWZ \"12345\"]\n"
                                 "[Date \"1998.05.??\"]\n[Result \"1/2-1/2\"]\n"
                                 "[ECO \"C41\"]\n[WhiteElo \"2800\"]\n*\n"
                                 "[Event \"?\"]\n[Site \"Wien\"]\n[Date \"1998\"]\n*\n");
    ASSERT_EQ(read.games.size(), 2u);
    const ImportedGame game = RecordFromPgn(read.games[0]);
    EXPECT_EQ(game.record.Event, std::string(25, 'E'));
    EXPECT_EQ(game.record.WhiteName, " Euro");
    EXPECT_EQ(game.record.WhiteRating, "1234");
    EXPECT_EQ(game.record.Date, "Mai 1998");
    EXPECT_EQ(game.record.Result, "\xAB-\xAB");
    EXPECT_EQ(game.record.Opening, "C41");
    EXPECT_EQ(game.cut_notes,
              (std::vector<std::string>{"Event cut to 25 characters",
                                        "White: characters without a code page 437 form left out",
                                        "WhiteDWZ cut to 4 characters"}));
    const ImportedGame second = RecordFromPgn(read.games[1]);
    EXPECT_EQ(second.record.Event, "Wien");
    EXPECT_EQ(second.record.Date, "1998");
}

} // namespace
