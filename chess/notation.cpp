#include "chess/notation.h"

#include <string_view>
#include <vector>

namespace chess {
namespace {

bool IsSanPiece(char c) {
    return c == 'K' || c == 'Q' || c == 'R' || c == 'B' || c == 'N';
}

char KindAt(const Position& position, int square) {
    const char p = position.PieceAt(square);
    return p >= 'a' && p <= 'z' ? static_cast<char>(p - 'a' + 'A') : p;
}

char EnglishLetter(char kind) {
    return kind;
}

char GermanLetter(char kind) {
    switch (kind) {
    case 'Q':
        return 'D';
    case 'R':
        return 'T';
    case 'B':
        return 'L';
    case 'N':
        return 'S';
    default:
        return kind;
    }
}

std::string SquareName(int square) {
    return {static_cast<char>('a' + square % 8), static_cast<char>('1' + square / 8)};
}

// What must stand between the piece letter and the target square so that
// no other piece of the same kind could make the move.
std::string Disambiguation(const Position& position, const Move& move) {
    bool rivals = false, sameFile = false, sameRank = false;
    for (const Move& other : position.LegalMovesTo(KindAt(position, move.from), move.to)) {
        if (other.from == move.from) continue;
        rivals = true;
        sameFile = sameFile || other.from % 8 == move.from % 8;
        sameRank = sameRank || other.from / 8 == move.from / 8;
    }
    if (!rivals) return {};
    std::string from = SquareName(move.from);
    if (!sameFile) return from.substr(0, 1);
    if (!sameRank) return from.substr(1, 1);
    return from;
}

std::string CheckSuffix(const Position& position, const Move& move) {
    if (position.GivesMate(move)) return "#";
    if (position.GivesCheck(move)) return "+";
    return {};
}

} // namespace

std::optional<WrittenMove> ParseSanMove(std::string_view token) {
    WrittenMove move;
    while (!token.empty() && (token.back() == '!' || token.back() == '?' || token.back() == '+' ||
                              token.back() == '#')) {
        if (token.back() == '+') move.checkMark = true;
        if (token.back() == '#') move.mateMark = true;
        token.remove_suffix(1);
    }
    if (token == "O-O" || token == "0-0") {
        move.piece = 'K';
        move.castleShort = true;
        return move;
    }
    if (token == "O-O-O" || token == "0-0-0") {
        move.piece = 'K';
        move.castleLong = true;
        return move;
    }
    if (token.empty()) return std::nullopt;
    if (IsSanPiece(token.front())) {
        move.piece = token.front();
        token.remove_prefix(1);
    }
    if (move.piece == 'P' && token.size() >= 3 && IsSanPiece(token.back()) && token.back() != 'K') {
        move.promotion = token.back();
        token.remove_suffix(1);
        if (token.back() == '=') token.remove_suffix(1);
    }
    if (!ReadTargetAndOrigin(token, 'x', move)) return std::nullopt;
    // A pawn's capture names the file it comes from.
    if (move.piece == 'P' && move.captureMark && move.fromFile < 0) return std::nullopt;
    return move;
}

namespace {

// The two notations differ in their letters, the capture sign and where it
// stands, and how castling and promotion are written.
struct Notation {
    char (*letter)(char kind);
    std::string_view castleShort, castleLong;
    bool captureAfterTarget; // German "ed5:", English "exd5"
    std::string_view promotionSign;
};

constexpr Notation kEnglish{EnglishLetter, "O-O", "O-O-O", false, "="};
constexpr Notation kGerman{GermanLetter, "0-0", "0-0-0", true, ""};

std::string Write(const Notation& notation, const Position& position, const Move& move) {
    std::string out;
    if (move.castle) {
        out = move.to % 8 == 6 ? notation.castleShort : notation.castleLong;
        return out + CheckSuffix(position, move);
    }
    const char kind = KindAt(position, move.from);
    if (kind == 'P') {
        if (move.capture) out += static_cast<char>('a' + move.from % 8);
    } else {
        out += notation.letter(kind);
        out += Disambiguation(position, move);
    }
    const char capture = notation.captureAfterTarget ? ':' : 'x';
    if (move.capture && !notation.captureAfterTarget) out += capture;
    out += SquareName(move.to);
    if (move.capture && notation.captureAfterTarget) out += capture;
    if (move.promotion) {
        out += notation.promotionSign;
        out += notation.letter(move.promotion);
    }
    return out + CheckSuffix(position, move);
}

} // namespace

std::string SanOf(const Position& position, const Move& move) {
    return Write(kEnglish, position, move);
}

std::string GermanOf(const Position& position, const Move& move) {
    return Write(kGerman, position, move);
}

} // namespace chess
