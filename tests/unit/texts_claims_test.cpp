// What the prose of a text says of its positions is true: the claims
// checker's rules on small texts, then every shipped text.
#include "shipped_texts.h"
#include "tools/text_claims/claims.h"

#include "base/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using text_claims::Verdict;

struct Case {
    const char* what;
    const char* moves; // one move line, UTF-8
    const char* prose; // the comment below it, UTF-8
    const char* kind;
    Verdict verdict;
};

// The one claim of `kind` in a move line with its comment.
std::optional<text_claims::Claim> ClaimIn(const char* moves, const char* prose, const char* kind) {
    // Line ends have no code page 437 form of their own: they join the parts.
    const std::string text =
        "   " + base::cp437::FromUtf8(moves) + "\r\n   " + base::cp437::FromUtf8(prose) + "\r\n";
    for (const auto& claim : text_claims::CheckClaims(text))
        if (claim.kind == kind) return claim;
    return std::nullopt;
}

TEST(TextClaims, EachRuleTellsATrueClaimFromAFalseOne) {
    const Case cases[] = {
        {"a knight's capture on f7 is no check", "1.e4 e5 2.Sf3 Sc6 3.Lc4 Sd4 4.Se5:? Dg5 5.Sf7:??",
         "Das Springerschach auf f7 verliert.", "Schach", Verdict::False},
        {"a bishop's check on b5", "1.e4 e5 2.Sf3 d6 3.Lb5+", "Das Läuferschach auf b5 stört.",
         "Schach", Verdict::Holds},
        {"the mate played", "1.e4 e5 2.Lc4 Sc6 3.Dh5 Sf6 4.Df7:#", "Die Dame setzt matt.", "matt",
         Verdict::Holds},
        {"no move mates", "1.e4 e5 2.Lc4 Sc6 3.Dh5 Sf6 4.Dh4", "Die Dame setzt matt.", "matt",
         Verdict::False},
        {"a file with one side's pawn is not open", "1.e4 e5 2.d4 ed4: 3.c3 dc3: 4.Sc3:",
         "Weiß hat die offene d-Linie.", "offene Linie", Verdict::False},
        {"it is half-open", "1.e4 e5 2.d4 ed4: 3.c3 dc3: 4.Sc3:",
         "Weiß hat die halboffene d-Linie.", "halboffene Linie", Verdict::Holds},
        {"the doubled pawns on the c-file", "1.e4 e5 2.Sf3 Sc6 3.Lb5 a6 4.Lc6: dc6:",
         "Schwarz hat einen Doppelbauern auf der c-Linie.", "Doppelbauer", Verdict::Holds},
        {"none on the d-file", "1.e4 e5 2.Sf3 Sc6 3.Lb5 a6 4.Lc6: dc6:",
         "Schwarz hat einen Doppelbauern auf der d-Linie.", "Doppelbauer", Verdict::False},
        {"the side that plays against doubled pawns does not own them",
         "1.e4 e5 2.Sf3 Sc6 3.Lb5 a6 4.Lc6: dc6:", "Weiß spielt gegen den Doppelbauern.",
         "Doppelbauer", Verdict::Holds},
        {"the white pawns are not doubled", "1.e4 e5 2.Sf3 Sc6 3.Lb5 a6 4.Lc6: dc6:",
         "Schwarz spielt gegen die weißen Doppelbauern.", "Doppelbauer", Verdict::False},
        {"a pawn with neighbours is not isolated", "1.e4 e5 2.Sf3 Sc6",
         "Weiß hat einen isolierten Bauern e4.", "isolierter Bauer", Verdict::False},
        {"a pawn up", "1.e4 d5 2.ed5: Sf6 3.c4 c6 4.dc6: Sc6:", "Weiß hat einen Mehrbauern.",
         "Mehrbauer", Verdict::Holds},
        {"the gambit pawn regained", "1.d4 d5 2.c4 dc4: 3.Da4+ c6 4.Dc4:",
         "Weiß gewinnt den Bauern zurück.", "gewinnt zurück", Verdict::Holds},
        {"nothing was down", "1.e4 e5 2.Sf3 Sc6 3.Lb5 a6", "Weiß gewinnt den Bauern zurück.",
         "gewinnt zurück", Verdict::False},
        {"a pawn not regained is no claim of one", "1.d4 d5 2.e4 de4: 3.Sc3 Sf6 4.f3 ef3: 5.Sf3:",
         "Weiß gewinnt den Bauern nicht zurück.", "gewinnt zurück", Verdict::Unplaced},
        {"the knight on c3 defends e4", "1.e4 e5 2.Sf3 Sc6 3.Sc3", "Der Springer c3 deckt e4.",
         "deckt", Verdict::Holds},
        {"the knight on f3 does not", "1.e4 e5 2.Sf3 Sc6 3.Sc3", "Der Springer f3 deckt e4.",
         "deckt", Verdict::False},
        {"a named move that does not defend", "1.e4 e5 2.Sf3 Sc6",
         "Weiß deckt den Bauern e4 mit 3.Sc3 oder 3.Lc4.", "deckt", Verdict::False},
        {"the bishop attacks f7", "1.e4 e5 2.Sf3 Sc6 3.Lc4", "Der Läufer c4 greift f7 an.",
         "greift an", Verdict::Holds},
        {"the pinning bishop attacks the knight", "1.d4 Sf6 2.c4 e6 3.Sc3 Lb4",
         "Der Läufer b4 greift den Springer an.", "greift an", Verdict::Holds},
        {"a bishop that does not reach the queen",
         "1.e4 e5 2.Sf3 Sc6 3.Lc4 Sf6 4.Sg5 d5 5.ed5: Sa5 6.Lb5+ c6 7.dc6: bc6: 8.De2",
         "Der Läufer b5 greift die Dame an.", "greift an", Verdict::False},
        {"but not f6", "1.e4 e5 2.Sf3 Sc6 3.Lc4", "Der Läufer c4 greift f6 an.", "greift an",
         Verdict::False},
        {"a mate threatened", "1.e4 e5 2.Lc4 Sc6 3.Dh5", "Weiß droht Df7: matt.", "droht",
         Verdict::Holds},
        {"no queen can get there", "1.e4 e5 2.Sf3 Sc6 3.Lc4 Sf6", "Weiß droht Df7: matt.", "droht",
         Verdict::False},
        {"queens off: an endgame", "1.d4 e5 2.de5: d6 3.ed6: Dd6: 4.Dd6: Ld6:",
         "Das Endspiel ist ausgeglichen.", "Endspiel", Verdict::Holds},
        {"every piece on: no endgame", "1.e4 e5 2.Sf3 Sc6", "Das Endspiel ist ausgeglichen.",
         "Endspiel", Verdict::False},
        {"the queens exchanged", "1.d4 e5 2.de5: d6 3.ed6: Dd6: 4.Dd6: Ld6:",
         "Nach dem Abtausch der Damen steht Weiß gut.", "Abtausch", Verdict::Holds},
        {"the minor pieces are all still there", "1.d4 e5 2.de5: d6 3.ed6: Dd6: 4.Dd6: Ld6:",
         "Nach dem Abtausch der Leichtfiguren steht Weiß gut.", "Abtausch", Verdict::False},
        {"what may happen is not held to the board", "1.e4 e5 2.Sf3 Sc6",
         "Später kann Weiß die offene d-Linie nutzen.", "offene Linie", Verdict::Unplaced},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto claim = ClaimIn(c.moves, c.prose, c.kind);
        ASSERT_TRUE(claim.has_value());
        EXPECT_EQ(claim->verdict, c.verdict) << claim->reason;
    }
}

TEST(TextClaims, ProseWithoutMovesIsListedNotGuessed) {
    const auto claims = text_claims::CheckClaims("Die offene d-Linie geh\x94rt den T\x81rmen.\r\n");
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].verdict, Verdict::Unplaced);
    EXPECT_EQ(claims[0].line, 1);
}

TEST(TextClaims, AForcedMoveIsAskedOfTheEngineForTheOtherSide) {
    const auto claim = ClaimIn("1.e4 e5 2.Dh5 Sc6 3.Lc4 g6", "Weiß erzwingt g6.", "erzwingt");
    ASSERT_TRUE(claim.has_value());
    EXPECT_EQ(claim->verdict, Verdict::ForEngine);
    ASSERT_FALSE(claim->questions.empty());
    EXPECT_EQ(claim->questions.back().move, "g7g6");
    EXPECT_EQ(claim->questions.back().fen,
              "r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 0 1");
    for (const auto& q : claim->questions)
        EXPECT_NE(q.fen.find(" b "), std::string::npos) << q.written << " is not Black's";
    // Without a side named as the one acting, the side that made the line's
    // last move forces.
    const auto unnamed =
        ClaimIn("1.e4 e5 2.Dh5 Sc6 3.Lc4 g6 4.Df3", "Der weiße Damenzug erzwingt Sf6.", "erzwingt");
    ASSERT_TRUE(unnamed.has_value());
    ASSERT_FALSE(unnamed->questions.empty());
    for (const auto& q : unnamed->questions)
        EXPECT_NE(q.fen.find(" b "), std::string::npos) << q.written << " is not Black's";
}

class ShippedTextClaims : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedTextClaims, AreTrue) {
    const std::string& name = GetParam();
    const auto bytes = shipped_texts::ReadDataFile(name);
    ASSERT_TRUE(bytes.has_value()) << "data/" << name << " is missing";
    for (const auto& claim : text_claims::CheckClaims(*bytes))
        if (claim.verdict == Verdict::False)
            ADD_FAILURE() << "data/" << name << ":" << claim.line << ": " << claim.kind << ": \""
                          << claim.words << "\": " << claim.reason;
}

INSTANTIATE_TEST_SUITE_P(Data, ShippedTextClaims,
                         ::testing::ValuesIn(shipped_texts::TextFileNames()),
                         [](const auto& param_info) {
                             return shipped_texts::TestNameFor(param_info.param);
                         });

} // namespace
