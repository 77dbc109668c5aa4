#include "chess/position.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include <string>
#include <vector>

namespace {

using chess::LooksLikeForeignMove;
using chess::ParseGermanMove;
using chess::Position;

std::uint64_t Perft(const Position& p, int depth) {
    if (depth == 0) return 1;
    std::uint64_t nodes = 0;
    for (const auto& m : p.LegalMoves()) {
        Position next = p;
        next.Apply(m);
        nodes += Perft(next, depth - 1);
    }
    return nodes;
}

// Plays the tokens; the index and reason of the first one that fails.
struct Outcome {
    int failedAt = -1;
    std::string reason;
};

Outcome PlayAll(Position p, const std::vector<std::string>& tokens) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const auto move = ParseGermanMove(tokens[i]);
        if (!move) return {static_cast<int>(i), "unreadable"};
        if (auto failure = p.Play(*move)) return {static_cast<int>(i), *failure};
    }
    return {};
}

TEST(ChessPosition, MoveCountsMatchKnownPerftResults) {
    struct Case {
        const char* fen;
        int depth;
        std::uint64_t nodes;
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 3, 8902},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 2, 2039},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 4, 43238},
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -", 3, 9467},
        {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -", 2, 1486},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        EXPECT_EQ(Perft(Position::FromFen(c.fen), c.depth), c.nodes);
    }
}

// The moves to one square, found from that square, are exactly the legal
// moves of the position that go there, in every position of a short tree.
void ExpectMovesToAgree(const Position& p, int depth) {
    const auto all = p.LegalMoves();
    for (int to = 0; to < 64; ++to) {
        for (char kind : {'K', 'Q', 'R', 'B', 'N', 'P'}) {
            std::vector<std::pair<int, char>> want, got;
            for (const auto& m : all) {
                const char piece = p.PieceAt(m.from);
                const char k = piece >= 'a' ? static_cast<char>(piece - 'a' + 'A') : piece;
                if (m.to == to && !m.castle && k == kind) want.emplace_back(m.from, m.promotion);
            }
            for (const auto& m : p.LegalMovesTo(kind, to))
                got.emplace_back(m.from, m.promotion);
            std::sort(want.begin(), want.end());
            std::sort(got.begin(), got.end());
            ASSERT_EQ(got, want) << p.ToFen() << " " << kind << " to " << to;
        }
    }
    if (depth == 0) return;
    for (const auto& m : all) {
        Position next = p;
        next.Apply(m);
        ExpectMovesToAgree(next, depth - 1);
    }
}

TEST(ChessPosition, MovesToASquareAreTheLegalMovesThere) {
    for (const char* fen : {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
                            "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
                            "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
                            "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -"}) {
        SCOPED_TRACE(fen);
        ExpectMovesToAgree(Position::FromFen(fen), 1);
    }
}

TEST(ChessPosition, ReadsAFenAsAGameStartOrSaysWhyNot) {
    struct Case {
        const char* fen;
        const char* reason; // nullptr: read
        const char* readBack;
        int moveNumber;
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", nullptr,
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", 1},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 23", nullptr, "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", 23},
        {"4k3/8/8/8/8/8/8/4K2R w KQkq -", nullptr, "4k3/8/8/8/8/8/8/4K2R w K - 0 1", 1},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0", "a FEN has four or six fields", nullptr, 0},
        {"4k3/8/8/8/8/8/8/4K3/8 w - -", "a FEN's board must have eight ranks of eight squares",
         nullptr, 0},
        {"4k3/8/8/8/8/8/8/4K2 w - -", "a FEN's board must have eight ranks of eight squares",
         nullptr, 0},
        {"4k3/8/8/8/8/8/8/4X3 w - -", "a FEN's board must have eight ranks of eight squares",
         nullptr, 0},
        {"8/8/8/8/8/8/8/4K3 w - -", "a FEN needs one king of each side", nullptr, 0},
        {"P3k3/8/8/8/8/8/8/4K3 w - -", "a FEN with a pawn on the first or last rank", nullptr, 0},
        {"4k3/8/8/8/8/8/8/4K3 x - -", "a FEN's side to move is w or b", nullptr, 0},
        {"4k3/8/8/8/8/8/8/4K3 w X -", "a FEN's castling rights are letters of KQkq or -", nullptr,
         0},
        {"4k3/8/8/8/8/8/8/4K3 w - e4",
         "a FEN's en passant square is on the third or sixth rank, or -", nullptr, 0},
        {"4k3/4R3/8/8/8/8/8/4K3 w - -", "in a FEN the side not to move is in check", nullptr, 0},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 x", "a FEN's move number is a number", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        std::string reason;
        int number = 0;
        const auto p = Position::ReadFen(c.fen, reason, &number);
        if (!c.reason) {
            ASSERT_TRUE(p) << reason;
            EXPECT_EQ(p->ToFen(), c.readBack);
            EXPECT_EQ(number, c.moveNumber);
        } else {
            EXPECT_FALSE(p);
            EXPECT_EQ(reason, c.reason);
        }
    }
}

TEST(GermanNotation, ReadsEveryFormOfTheConvention) {
    struct Case {
        const char* token;
        char piece;
        const char* to;
        int fromFile;
        int fromRank;
        char promotion;
        bool capture;
    };
    const Case cases[] = {
        {"e4", 'P', "e4", -1, -1, 0, false},    {"Sf3", 'N', "f3", -1, -1, 0, false},
        {"dc4:", 'P', "c4", 3, -1, 0, true},    {"Lc6:", 'B', "c6", -1, -1, 0, true},
        {"Sbd2", 'N', "d2", 1, -1, 0, false},   {"Tfe1", 'R', "e1", 5, -1, 0, false},
        {"T1e2", 'R', "e2", -1, 0, 0, false},   {"Sbd2:", 'N', "d2", 1, -1, 0, true},
        {"Dh5+!", 'Q', "h5", -1, -1, 0, false}, {"Kf1", 'K', "f1", -1, -1, 0, false},
        {"e8D", 'P', "e8", -1, -1, 'Q', false}, {"fe8D:", 'P', "e8", 5, -1, 'Q', true},
        {"fe8:S", 'P', "e8", 5, -1, 'N', true}, {"ed6:!?", 'P', "d6", 4, -1, 0, true},
        {"Td8#", 'R', "d8", -1, -1, 0, false},  {"Lb5??", 'B', "b5", -1, -1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        const auto m = ParseGermanMove(c.token);
        ASSERT_TRUE(m.has_value());
        EXPECT_EQ(m->piece, c.piece);
        EXPECT_EQ(m->to, (c.to[1] - '1') * 8 + (c.to[0] - 'a'));
        EXPECT_EQ(m->fromFile, c.fromFile);
        EXPECT_EQ(m->fromRank, c.fromRank);
        EXPECT_EQ(m->promotion, c.promotion);
        EXPECT_EQ(m->captureMark, c.capture);
    }
    EXPECT_TRUE(ParseGermanMove("0-0")->castleShort);
    EXPECT_TRUE(ParseGermanMove("0-0-0+")->castleLong);
    EXPECT_TRUE(ParseGermanMove("Td8#")->mateMark);
    EXPECT_TRUE(ParseGermanMove("Dh5+!")->checkMark);
}

TEST(GermanNotation, RejectsWordsResultsAndForeignNotation) {
    for (const char* token : {"Weiß", "", "e9", "i4", "0-1", "1-0", "Nf3", "exd5", "Lxc6", "O-O",
                              "e8K", "Sf3:x", "der", "D", "::e4"}) {
        SCOPED_TRACE(token);
        EXPECT_FALSE(ParseGermanMove(token).has_value());
    }
}

TEST(GermanNotation, TellsForeignMovesFromProse) {
    for (const char* token : {"Nf3", "Lxc6", "exd5", "O-O", "O-O-O", "Bxe7#", "Qh5+", "Rad1"})
        EXPECT_TRUE(LooksLikeForeignMove(token)) << token;
    for (const char* token : {"e4", "Sf3", "Lb5", "Ke2", "Weiß", "Bauer", "B", "Dame", "0-0"})
        EXPECT_FALSE(LooksLikeForeignMove(token)) << token;
}

TEST(ChessPosition, CastlingFollowsItsRules) {
    struct Case {
        const char* what;
        const char* fen;
        const char* move;
        bool legal;
    };
    const Case cases[] = {
        {"short", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "0-0", true},
        {"long", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "0-0-0", true},
        {"black long", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "0-0-0", true},
        {"out of check", "r3k2r/8/8/8/8/8/4r3/R3K2R w KQkq -", "0-0", false},
        {"through an attacked square", "r3k2r/8/8/8/8/8/5r2/R3K2R w KQkq -", "0-0", false},
        {"into check", "r3k2r/8/8/8/8/8/6r1/R3K2R w KQkq -", "0-0", false},
        {"b-file attacked is fine", "r3k2r/8/8/8/8/8/1r6/R3K2R w KQkq -", "0-0-0", true},
        {"piece between", "r3k2r/8/8/8/8/8/8/RN2K2R w KQkq -", "0-0-0", false},
        {"right lost", "r3k2r/8/8/8/8/8/8/R3K2R w Qkq -", "0-0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Position p = Position::FromFen(c.fen);
        EXPECT_EQ(!p.Play(*ParseGermanMove(c.move)).has_value(), c.legal);
    }
}

TEST(ChessPosition, KingOrRookMovesAndRookCapturesEndCastlingRights) {
    // The king steps out and back.
    EXPECT_EQ(PlayAll(Position(),
                      {"e4", "e5", "Ke2", "Ke7", "Ke1", "Ke8", "Sf3", "Sf6", "Le2", "Le7", "0-0"})
                  .failedAt,
              10);
    // The h1 rook steps out and back; the long side stays allowed.
    const char* fen = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -";
    EXPECT_EQ(PlayAll(Position::FromFen(fen), {"Th2", "Th7", "Th1", "Th8", "0-0"}).failedAt, 4);
    EXPECT_EQ(PlayAll(Position::FromFen(fen), {"Th2", "Th7", "Th1", "Th8", "0-0-0"}).failedAt, -1);
    // The rook taken at home is replaced by the other one: still no right.
    EXPECT_EQ(
        PlayAll(Position::FromFen("4k2b/8/8/8/8/8/R7/R3K3 b Q -"), {"La1:", "Ta1:", "Kd7", "0-0-0"})
            .failedAt,
        3);
}

TEST(ChessPosition, EnPassantOnlyAtOnce) {
    EXPECT_EQ(PlayAll(Position(), {"e4", "a6", "e5", "d5", "ed6:"}).failedAt, -1);
    EXPECT_EQ(PlayAll(Position(), {"e4", "a6", "e5", "d5", "h3", "h6", "ed6:"}).failedAt, 6);
    // Written without the colon, the capture is refused.
    const Outcome o = PlayAll(Position(), {"e4", "a6", "e5", "d5", "ed6"});
    EXPECT_EQ(o.failedAt, 4);
    EXPECT_EQ(o.reason, "captures but lacks the ':' mark");
    // Taking en passant may not uncover the own king.
    EXPECT_EQ(PlayAll(Position::FromFen("8/8/8/KPp4r/8/8/8/7k w - c6"), {"bc6:"}).failedAt, 0);
}

TEST(ChessPosition, PinnedPiecesAndChecksRestrictMoves) {
    // After 2.Lb5+ Sd7 the knight on d7 is pinned; the g8 knight is free.
    EXPECT_EQ(PlayAll(Position(), {"e4", "d6", "Lb5+", "Sd7", "d4", "Sf6"}).failedAt, -1);
    EXPECT_EQ(PlayAll(Position(), {"e4", "d6", "Lb5+", "Sd7", "d4", "Sb6"}).failedAt, 5);
    // In check, only moves that answer it.
    EXPECT_EQ(PlayAll(Position(), {"e4", "f5", "Dh5+", "Sf6"}).failedAt, 3);
    EXPECT_EQ(PlayAll(Position(), {"e4", "f5", "Dh5+", "g6"}).failedAt, -1);
}

TEST(ChessPosition, PromotionMustNameThePiece) {
    const char* fen = "8/4P3/8/8/8/8/k7/7K w - -";
    EXPECT_EQ(PlayAll(Position::FromFen(fen), {"e8D"}).failedAt, -1);
    EXPECT_EQ(PlayAll(Position::FromFen(fen), {"e8S"}).failedAt, -1);
    EXPECT_EQ(PlayAll(Position::FromFen(fen), {"e8"}).failedAt, 0);
    EXPECT_EQ(PlayAll(Position::FromFen("3r4/4P3/8/8/8/8/k7/7K w - -"), {"ed8:T"}).failedAt, -1);
}

TEST(ChessPosition, DisambiguationAsInSan) {
    const std::vector<std::string> start = {"d4", "d5", "Sf3", "Sf6"};
    auto with = [&](const char* last) {
        auto tokens = start;
        tokens.push_back(last);
        return PlayAll(Position(), tokens);
    };
    EXPECT_EQ(with("Sd2").reason, "ambiguous: more than one piece can make this move");
    EXPECT_EQ(with("Sbd2").failedAt, -1);
    EXPECT_EQ(with("Sfd2").failedAt, -1);
    EXPECT_EQ(with("Scd2").failedAt, 4);
    // Rooks on one file are told apart by their rank.
    const char* fen = "k7/8/8/8/8/8/R7/R6K w - -";
    EXPECT_EQ(PlayAll(Position::FromFen(fen), {"Ta3"}).failedAt, -1);
    EXPECT_EQ(PlayAll(Position::FromFen("k7/8/R7/8/8/8/8/R6K w - -"), {"Ta3"}).reason,
              "ambiguous: more than one piece can make this move");
    EXPECT_EQ(PlayAll(Position::FromFen("k7/8/R7/8/8/8/8/R6K w - -"), {"T1a3"}).failedAt, -1);
}

TEST(ChessPosition, MarksMustBeTrue) {
    struct Case {
        std::vector<std::string> moves;
        std::string reason; // empty: all legal
    };
    const Case cases[] = {
        {{"e4", "e5", "Lc4", "Sc6", "Dh5", "Sf6", "Df7:#"}, ""},
        {{"e4", "e5", "Lc4", "Sc6", "Dh5", "Sf6", "Df7:+"}, ""}, // a mate is also a check
        {{"e4", "e5", "Lc4", "Sc6", "Dh5", "Sf6", "Df7:"}, ""},
        {{"e4", "e5", "Lc4", "Sc6", "Dh5", "Sf6", "Df7#"}, "captures but lacks the ':' mark"},
        {{"e4", "e5", "Dh5", "Sc6", "Df7:#"}, "marked '#' but is not mate"},
        {{"e4", "e5", "Sf3+"}, "marked '+' but gives no check"},
        {{"e4", "e5", "Sf3:"}, "marked ':' but captures nothing"},
        {{"e4", "e5", "Sf4"}, "no legal move fits"},
        {{"e4", "e5", "0-0"}, "castling is not allowed here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves.back());
        const Outcome o = PlayAll(Position(), c.moves);
        EXPECT_EQ(o.reason, c.reason);
        if (!c.reason.empty()) {
            EXPECT_EQ(o.failedAt, static_cast<int>(c.moves.size()) - 1);
        }
    }
}

} // namespace
