/*
 * Answers questions about a single position by looking at its squares, and keeps nothing between
 * calls. A square is rank * 8 + file, so a1 is 0 and h8 is 63; a piece is a letter, capital for
 * White and small for Black, and a space means an empty square. The pawn tests and counts build on
 * KindAt and IsWhiteAt, PieceMaterial on Material and CountOf, and Reaches on LineIsFree for
 * bishop, rook and queen.
 */
#include "tools/text_claims/board_facts.h"

#include <cctype>
#include <cstdlib>

namespace text_claims {
namespace {

int FileOf(int square) {
    return square % 8;
}
int RankOf(int square) {
    return square / 8;
}

int ValueOf(char kind) {
    switch (kind) {
    case 'Q':
        return 9;
    case 'R':
        return 5;
    case 'B':
    case 'N':
        return 3;
    case 'P':
        return 1;
    default:
        return 0;
    }
}

// Every square strictly between two squares on one line is empty.
bool LineIsFree(const chess::Position& position, int from, int to) {
    // Each step is -1, 0 or 1, so from a1 to d4 the walk looks at b2 (9) and c3 (18). The two
    // squares must share a rank, file or diagonal; otherwise the walk misses `to` and leaves the
    // board. Reaches tests this before it calls.
    const int df = FileOf(to) - FileOf(from);
    const int dr = RankOf(to) - RankOf(from);
    const int stepFile = (df > 0) - (df < 0);
    const int stepRank = (dr > 0) - (dr < 0);
    int file = FileOf(from) + stepFile;
    int rank = RankOf(from) + stepRank;
    while (file != FileOf(to) || rank != RankOf(to)) {
        if (position.PieceAt(rank * 8 + file) != ' ') return false;
        file += stepFile;
        rank += stepRank;
    }
    return true;
}

} // namespace

char KindAt(const chess::Position& position, int square) {
    const char piece = position.PieceAt(square);
    return piece == ' ' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(piece)));
}

// False for an empty square too, so a caller must know that a piece stands there before it reads
// false as Black.
bool IsWhiteAt(const chess::Position& position, int square) {
    const char piece = position.PieceAt(square);
    return piece >= 'A' && piece <= 'Z';
}

int PawnsOnFile(const chess::Position& position, bool white, int file) {
    int count = 0;
    for (int rank = 0; rank < 8; ++rank)
        if (position.PieceAt(rank * 8 + file) == (white ? 'P' : 'p')) ++count;
    return count;
}

bool IsPassedPawn(const chess::Position& position, int square) {
    if (KindAt(position, square) != 'P') return false;
    const bool white = IsWhiteAt(position, square);
    const char enemy = white ? 'p' : 'P';
    for (int file = FileOf(square) - 1; file <= FileOf(square) + 1; ++file) {
        if (file < 0 || file > 7) continue;
        // Starts one rank ahead, so an enemy pawn level with this one does not count: for a white
        // pawn on d5 the squares are c6 to e8.
        for (int rank = RankOf(square) + (white ? 1 : -1); rank >= 0 && rank < 8;
             rank += white ? 1 : -1)
            if (position.PieceAt(rank * 8 + file) == enemy) return false;
    }
    return true;
}

bool IsIsolatedPawn(const chess::Position& position, int square) {
    if (KindAt(position, square) != 'P') return false;
    const bool white = IsWhiteAt(position, square);
    for (int file : {FileOf(square) - 1, FileOf(square) + 1})
        if (file >= 0 && file < 8 && PawnsOnFile(position, white, file) > 0) return false;
    return true;
}

int CountOf(const chess::Position& position, bool white, char kind) {
    int count = 0;
    for (int square = 0; square < 64; ++square)
        if (KindAt(position, square) == kind && IsWhiteAt(position, square) == white) ++count;
    return count;
}

// A full set of men gives 39, and 31 without the pawns; PieceMaterial can subtract the pawn count
// because a pawn is worth 1.
int Material(const chess::Position& position, bool white) {
    int sum = 0;
    for (int square = 0; square < 64; ++square)
        if (position.PieceAt(square) != ' ' && IsWhiteAt(position, square) == white)
            sum += ValueOf(KindAt(position, square));
    return sum;
}

int PieceMaterial(const chess::Position& position, bool white) {
    return Material(position, white) - CountOf(position, white, 'P');
}

bool Reaches(const chess::Position& position, int from, int to) {
    if (from == to) return false;
    const int df = FileOf(to) - FileOf(from);
    const int dr = RankOf(to) - RankOf(from);
    const int adf = std::abs(df);
    const int adr = std::abs(dr);
    switch (KindAt(position, from)) {
    case 'P':
        // A pawn reaches its two capture squares, occupied or not, and never the square straight
        // ahead.
        return adf == 1 && dr == (IsWhiteAt(position, from) ? 1 : -1);
    case 'N':
        return (adf == 1 && adr == 2) || (adf == 2 && adr == 1);
    case 'K':
        return adf <= 1 && adr <= 1;
    case 'B':
        return adf == adr && LineIsFree(position, from, to);
    case 'R':
        return (adf == 0 || adr == 0) && LineIsFree(position, from, to);
    case 'Q':
        return (adf == adr || adf == 0 || adr == 0) && LineIsFree(position, from, to);
    default:
        return false;
    }
}

} // namespace text_claims
