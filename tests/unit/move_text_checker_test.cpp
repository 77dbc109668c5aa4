#include "tests/support/moves/move_text_checker.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using chess_check::CheckMoveText;

struct Case {
    const char* what;
    const char* text;
    int error_line; // 0: no error
    const char* error_token;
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
         "1.e4 e5 2.Sf3 Sc6\r\nSpäter geschieht 5.0-0 mit Vorteil.\r\n", 2, "5.0-0"},
        {"a continuation reaches beyond the line before it",
         "1.e4 e5 2.Sf3 Sc6 3.Lb5\r\nAuf 3...a6 folgt 5.0-0.\r\n", 2, "5.0-0."},
        {"a continuation with no game before it", "Nach 3.Lb5 steht Weiß gut.\r\n", 1, "3.Lb5"},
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
        const auto report = CheckMoveText(c.text);
        if (c.error_line == 0) {
            EXPECT_FALSE(report.error.has_value())
                << report.error->line << ": " << report.error->token << ": "
                << report.error->reason;
        } else {
            ASSERT_TRUE(report.error.has_value());
            EXPECT_EQ(report.error->line, c.error_line);
            EXPECT_EQ(report.error->token, c.error_token);
        }
    }
}

TEST(MoveText, ReasonNamesTheMoveAndTheSide) {
    const auto report = CheckMoveText("1.e4 e5 2.Sf3 Sc6 3.Lb5 a6 4.Lc6 dc6:\r\n");
    ASSERT_TRUE(report.error.has_value());
    EXPECT_EQ(report.error->token, "4.Lc6");
    EXPECT_EQ(report.error->reason, "captures but lacks the ':' mark (move 4, White)");
}

TEST(MoveText, CheckingStopsAtTheFirstBadMove) {
    const auto report = CheckMoveText("1.e4 e5 2.Ke3 Ke6 3.Kf5\r\n");
    ASSERT_TRUE(report.error.has_value());
    EXPECT_EQ(report.error->token, "2.Ke3");
    EXPECT_EQ(report.moves_checked, 2);
}

TEST(MoveText, CollectsEveryGameFromMoveOneWithItsResult) {
    const auto report = CheckMoveText("Partie:\r\n1.e4 e5 2.Dh5 Sc6 3.Lc4 Sf6\r\n4.Df7:# 1-0\r\n"
                                      "Nach 3...g6 4.Df3 geht es weiter.\r\n1.d4 d5\r\n");
    ASSERT_FALSE(report.error.has_value()) << report.error->token << ": " << report.error->reason;
    ASSERT_EQ(report.games.size(), 2u);
    EXPECT_EQ(report.games[0], "1.e4 e5 2.Dh5 Sc6 3.Lc4 Sf6 4.Df7:# 1-0");
    EXPECT_EQ(report.games[1], "1.d4 d5");
    EXPECT_EQ(report.moves_checked, 7 + 2 + 2);
}

} // namespace
