#include "chess/notation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using chess::Position;

// The move that a SAN token names in the position, written both ways.
struct Written {
    std::string san;
    std::string german;
};

Written WriteBothWays(const Position& p, const std::string& token) {
    const auto move = chess::ParseSanMove(token);
    if (!move) return {"unreadable", ""};
    std::string reason;
    const auto found = p.Find(*move, reason);
    if (!found) return {reason, ""};
    return {chess::SanOf(p, *found), chess::GermanOf(p, *found)};
}

TEST(ChessNotation, WritesSanAndGermanWithTheLeastDisambiguationAndTheRightMarks) {
    struct Case {
        const char* fen;
        const char* token; // as some program might write it
        const char* san;
        const char* german;
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "Nf3", "Nf3", "Sf3"},
        {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -", "exd5", "exd5", "ed5:"},
        {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -", "ed5", "exd5", "ed5:"},
        // two knights reach d2: the file tells them apart
        {"4k3/8/8/8/8/5N2/8/1N2K3 w - -", "Nbd2", "Nbd2", "Sbd2"},
        // two rooks on one file: the rank does
        {"4k3/R7/8/8/8/8/R7/4K3 w - -", "R2a5", "R2a5", "T2a5"},
        // three queens: only the square will do
        {"4k3/8/8/Q1Q5/8/Q7/8/4K3 w - -", "Qa5b4", "Qa5b4", "Da5b4"},
        {"4k3/8/8/8/8/8/8/R3K2R w KQ -", "O-O", "O-O", "0-0"},
        {"4k3/8/8/8/8/8/8/R3K2R w KQ -", "0-0-0", "O-O-O", "0-0-0"},
        {"8/P3k3/8/8/8/8/8/4K3 w - -", "a8=Q+", "a8=Q", "a8D"},
        {"1n2k3/P7/8/8/8/8/8/4K3 w - -", "axb8N", "axb8=N", "ab8:S"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "exd6", "exd6", "ed6:"},
        {"6k1/5ppp/8/8/8/8/8/R3K3 w - -", "Ra8", "Ra8#", "Ta8#"},
        {"4k3/8/8/8/8/8/8/R3K3 w - -", "Ra8", "Ra8+", "Ta8+"},
        {"4k3/8/8/8/8/8/8/4K3 w - -", "Ke9", "unreadable", ""},
        {"4k3/8/8/8/8/8/8/4K3 w - -", "Nf3", "no legal move fits", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.token);
        const Written w = WriteBothWays(Position::FromFen(c.fen), c.token);
        EXPECT_EQ(w.san, c.san);
        EXPECT_EQ(w.german, c.german);
    }
}

TEST(ChessNotation, ReadsSanMarksAndRefusesOtherTokens) {
    const auto check = chess::ParseSanMove("Qxe7+!?");
    ASSERT_TRUE(check);
    EXPECT_EQ(check->piece, 'Q');
    EXPECT_TRUE(check->captureMark);
    EXPECT_TRUE(check->checkMark);
    EXPECT_EQ(check->to, 4 + 6 * 8);
    const auto mate = chess::ParseSanMove("e8=R#");
    ASSERT_TRUE(mate);
    EXPECT_EQ(mate->promotion, 'R');
    EXPECT_TRUE(mate->mateMark);
    for (const char* token : {"", "Lc4", "Sf3", "xd5", "Nf", "e9", "1-0", "Kxe8=Q"})
        EXPECT_FALSE(chess::ParseSanMove(token)) << token;
}

} // namespace
