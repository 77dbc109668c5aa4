#include "chess/move_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using chess::ReadMoveText;

struct Case {
    const char* what;
    const char* text;
    int errorLine; // 0: no error
    const char* errorToken;
    int unplacedLine = 0; // the line of the one line the reader cannot place, or 0
};

TEST(MoveText, FindsSequencesAndChecksEveryMove) {
    const Case cases[] = {
        {"a game with a result", "1.e4 e5 2.Sf3 Sc6 3.Lb5 a6 1-0\r\n", 0, ""},
        {"a sequence wraps over lines",
         "Die Hauptvariante 1.e4 e5 2.Sf3 Sc6\r\n3.Lb5 a6 4.La4 Sf6 5.0-0 Le7 ist alt.\r\n", 0, ""},
        {"an illegal move in the wrapped part", "1.e4 e5 2.Sf3 Sc6\r\n3.Lb6 a6\r\n", 2, "3.Lb6"},
        {"prose ends the sequence; bare moves after it are not checked",
         "1.e4 e5 2.Sf3 und nun Lb7 oder Kh5\r\n", 0, ""},
        {"a glued comma ends the sequence", "1.e4 e5 2.Sf3, dann Sc6 Dh4\r\n", 0, ""},
        {"a move before a glued full stop still counts", "1.e4 e5 2.Ke3.\r\n", 1, "2.Ke3."},
        {"a result ends the sequence", "1.e4 e5 1-0 Ke3\r\n", 0, ""},
        {"annotations inside a sequence", "1.e4 e5 2.f4! ef4: 3.Lc4!? Dh4+ 4.Kf1\r\n", 0, ""},
        {"a wrong capture mark in prose",
         "1.d4 d5 2.c4 e6\r\nNach 2...dc4 nimmt Schwarz den Bauern.\r\n", 2, "2...dc4"},
        {"prose between the moves of one line",
         "1.e4 e5 2.Sf3 Sc6 3.Lb5\r\nAuf 3...a6 folgt 4.La4 Sf6 5.0-0.\r\n", 0, ""},
        {"a sub-variation line branches from the game",
         "1.e4 e5 2.Sf3 Sc6 3.Lb5 a6 4.La4 Sf6\r\n   3...Sf6 4.0-0 Se4:\r\n"
         "   4.Lc6: dc6: 5.0-0\r\n",
         0, ""},
        {"consecutive move lines join into one sequence",
         "1.e4 e5 2.Sf3 Sc6 3.Lb5 a6\r\n   3...Sf6 4.0-0\r\n   4...Se4:\r\n", 0, ""},
        {"a later line branches from the game, not from the line above",
         "1.e4 e5 2.Sf3 Sc6 3.Lb5 a6\r\n   3...Sf6 4.0-0\r\n   4.La4 Sf6\r\n", 0, ""},
        {"a continuation reaches beyond its game",
         "1.e4 e5 2.Sf3 Sc6\r\nSpäter geschieht 5.0-0 mit Vorteil.\r\n", 0, "", 2},
        {"a continuation reaches beyond the line before it",
         "1.e4 e5 2.Sf3 Sc6 3.Lb5\r\nAuf 3...a6 folgt 5.0-0.\r\n", 0, "", 2},
        {"a continuation with no game before it", "Nach 3.Lb5 steht Weiß gut.\r\n", 0, "", 1},
        {"the second game from move 1 replaces the first",
         "1.d4 d5 2.c4\r\n1.e4 e5 2.Sf3\r\nDann 2...Sc6\r\n", 0, ""},
        {"a number and its move may stand apart", "1. e4 e5 2. Sf3 Sc6 3. Lb5\r\n", 0, ""},
        {"foreign notation in a sequence", "1.e4 e5 2.Nf3 Nc6\r\n", 1, "2.Nf3"},
        {"an x capture in a sequence", "1.e4 d5 exd5\r\n", 1, "exd5"},
        {"headings, dates and chapter numbers are prose",
         "1. Kapitel\r\n2. Die Opernpartie, Paris 12.11.1858.\r\n", 0, ""},
        {"a bracketed variation", "1.e4 e5 2.Sf3 Sc6 (2...d6 3.d4) 3.Lb5\r\n", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto report = ReadMoveText(c.text);
        if (c.errorLine == 0) {
            EXPECT_FALSE(report.error.has_value())
                << report.error->line << ": " << report.error->token << ": "
                << report.error->reason;
        } else {
            ASSERT_TRUE(report.error.has_value());
            EXPECT_EQ(report.error->line, c.errorLine);
            EXPECT_EQ(report.error->token, c.errorToken);
        }
        if (c.unplacedLine == 0) {
            EXPECT_TRUE(report.unplaced.empty()) << report.unplaced.front().moves;
        } else {
            ASSERT_EQ(report.unplaced.size(), 1u);
            EXPECT_EQ(report.unplaced[0].firstLine, c.unplacedLine);
        }
    }
}

TEST(MoveText, SaysWhereEachLineStartsAndKeepsItsWholeWay) {
    const std::string_view text = "1.e4 e5 2.Sf3 Sc6 3.Lb5 a6 4.La4 Sf6!\r\n"
                                  "   3...Sf6 4.0-0 ?! Se4:\r\n"
                                  "1.d4 d5\r\n"
                                  "Dann 2.c4 e6 3.Sc3.\r\n"
                                  "Im Spanier folgt 5.0-0 Le7.\r\n"
                                  "Sp\x84ter kommt 20.Te1.\r\n";
    const auto report = ReadMoveText(text);
    ASSERT_FALSE(report.error) << report.error->token << ": " << report.error->reason;
    struct Expected {
        chess::LineStart start;
        int startPly;
        int base;
        std::size_t path;
    };
    const Expected expected[] = {
        {chess::LineStart::Game, 0, -1, 8},      {chess::LineStart::Branch, 5, 0, 8},
        {chess::LineStart::Game, 0, -1, 2},      {chess::LineStart::Branch, 2, 2, 5},
        {chess::LineStart::Elsewhere, 8, 0, 10}, // 5.0-0 is no longer legal in the line above
    };
    ASSERT_EQ(report.sequences.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(report.sequences[i].moves);
        EXPECT_EQ(report.sequences[i].start, expected[i].start);
        EXPECT_EQ(report.sequences[i].startPly, expected[i].startPly);
        EXPECT_EQ(report.sequences[i].base, expected[i].base);
        EXPECT_EQ(report.sequences[i].path.size(), expected[i].path);
        EXPECT_EQ(report.sequences[i].path.size() - report.sequences[i].played.size(),
                  static_cast<std::size_t>(expected[i].startPly));
    }
    const auto& spanish = report.sequences[0].path;
    const auto& elsewhere = report.sequences[4].path;
    EXPECT_TRUE(std::equal(spanish.begin(), spanish.end(), elsewhere.begin(),
                           [](const chess::Move& a, const chess::Move& b) {
                               return a.from == b.from && a.to == b.to;
                           }));
    EXPECT_EQ(report.sequences[0].played.back().annotation, "!");
    EXPECT_EQ(report.sequences[1].played[1].annotation, "?!");
    EXPECT_EQ(report.sequences[1].played[1].written, "4.0-0");
    EXPECT_EQ(report.sequences[1].played[2].offset, text.find("Se4:"));
    EXPECT_EQ(report.sequences[3].played[2].offset, text.find("3.Sc3"));
    ASSERT_EQ(report.unplaced.size(), 1u);
    EXPECT_EQ(report.unplaced[0].firstLine, 6);
    EXPECT_EQ(report.unplaced[0].moves, "20.Te1");
}

TEST(MoveText, AMoveWhereASideLineStoppedAnswersThatLine) {
    // 4.0-0 follows 3...Sf6, not the game's 3...a6; 4.Lc6: cannot follow
    // 3...Sd4 and goes back to the game.
    const auto report = ReadMoveText("1.e4 e5 2.Sf3 Sc6 3.Lb5 a6 4.La4\r\n"
                                     "Nimmt er 3...Sf6, folgt 4.0-0.\r\n"
                                     "Auf 3...Sd4? ist 4.Lc6: dc6: gut.\r\n");
    ASSERT_FALSE(report.error) << report.error->token << ": " << report.error->reason;
    ASSERT_EQ(report.sequences.size(), 5u);
    EXPECT_EQ(report.sequences[2].start, chess::LineStart::Continuation);
    EXPECT_EQ(report.sequences[2].base, 1);
    EXPECT_EQ(report.sequences[2].fen,
              "r1bqkb1r/pppp1ppp/2n2n2/1B2p3/4P3/5N2/PPPP1PPP/RNBQ1RK1 b kq - 0 1");
    EXPECT_EQ(report.sequences[4].start, chess::LineStart::Branch);
    EXPECT_EQ(report.sequences[4].base, 0);
}

TEST(MoveText, ReasonNamesTheMoveAndTheSide) {
    const auto report = ReadMoveText("1.e4 e5 2.Sf3 Sc6 3.Lb5 a6 4.Lc6 dc6:\r\n");
    ASSERT_TRUE(report.error.has_value());
    EXPECT_EQ(report.error->token, "4.Lc6");
    EXPECT_EQ(report.error->reason, "captures but lacks the ':' mark (move 4, White)");
    // The line keeps the moves played before the bad one, and only those.
    ASSERT_EQ(report.sequences.size(), 1u);
    EXPECT_EQ(report.sequences[0].moves, "1.e4 e5 2.Sf3 Sc6 3.Lb5 a6");
    EXPECT_EQ(report.sequences[0].path.size(), 6u);
    EXPECT_TRUE(ReadMoveText("1.0-0-0\r\n").sequences.empty());
}

TEST(MoveText, CheckingStopsAtTheFirstBadMove) {
    const auto report = ReadMoveText("1.e4 e5 2.Ke3 Ke6 3.Kf5\r\n");
    ASSERT_TRUE(report.error.has_value());
    EXPECT_EQ(report.error->token, "2.Ke3");
    EXPECT_EQ(report.movesChecked, 2);
}

TEST(MoveText, CollectsEveryGameFromMoveOneWithItsResult) {
    const auto report = ReadMoveText("Partie:\r\n1.e4 e5 2.Dh5 Sc6 3.Lc4 Sf6\r\n4.Df7:# 1-0\r\n"
                                     "Nach 3...g6 4.Df3 geht es weiter.\r\n1.d4 d5\r\n");
    ASSERT_FALSE(report.error.has_value()) << report.error->token << ": " << report.error->reason;
    ASSERT_EQ(report.games.size(), 2u);
    EXPECT_EQ(report.games[0], "1.e4 e5 2.Dh5 Sc6 3.Lc4 Sf6 4.Df7:# 1-0");
    EXPECT_EQ(report.games[1], "1.d4 d5");
    EXPECT_EQ(report.movesChecked, 7 + 2 + 2);
}

} // namespace
