#include "chess/notation.h"

#include <cctype>
#include <vector>

namespace chess {
namespace {

bool IsSanPiece(char c) {
    return c == 'K' || c == 'Q' || c == 'R' || c == 'B' || c == 'N';
}

char KindAt(const Position& position, int square) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(position.PieceAt(square))));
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
    const char kind = KindAt(position, move.from);
    bool rivals = false, same_file = false, same_rank = false;
    for (const Move& other : position.LegalMoves()) {
        if (other.to != move.to || other.from == move.from || other.castle) continue;
        if (KindAt(position, other.from) != kind) continue;
        rivals = true;
        same_file = same_file || other.from % 8 == move.from % 8;
        same_rank = same_rank || other.from / 8 == move.from / 8;
    }
    if (!rivals) return {};
    const std::string from = SquareName(move.from);
    if (!same_file) return from.substr(0, 1);
    if (!same_rank) return from.substr(1, 1);
    return from;
}

std::string CheckSuffix(const Position& position, const Move& move) {
    if (position.GivesMate(move)) return "#";
    if (position.GivesCheck(move)) return "+";
    return {};
}

} // namespace

std::optional<WrittenMove> ParseSanMove(std::string_view s) {
    WrittenMove move;
    while (!s.empty() &&
           (s.back() == '!' || s.back() == '?' || s.back() == '+' || s.back() == '#')) {
        if (s.back() == '+') move.check_mark = true;
        if (s.back() == '#') move.mate_mark = true;
        s.remove_suffix(1);
    }
    if (s == "O-O" || s == "0-0") {
        move.piece = 'K';
        move.castle_short = true;
        return move;
    }
    if (s == "O-O-O" || s == "0-0-0") {
        move.piece = 'K';
        move.castle_long = true;
        return move;
    }
    if (s.empty()) return std::nullopt;
    if (IsSanPiece(s.front())) {
        move.piece = s.front();
        s.remove_prefix(1);
    }
    if (move.piece == 'P' && s.size() >= 3 && IsSanPiece(s.back()) && s.back() != 'K') {
        move.promotion = s.back();
        s.remove_suffix(1);
        if (s.back() == '=') s.remove_suffix(1);
    }
    if (!ReadTargetAndOrigin(s, 'x', move)) return std::nullopt;
    // A pawn's capture names the file it comes from.
    if (move.piece == 'P' && move.capture_mark && move.from_file < 0) return std::nullopt;
    return move;
}

std::string SanOf(const Position& position, const Move& move) {
    if (move.castle) return (move.to % 8 == 6 ? "O-O" : "O-O-O") + CheckSuffix(position, move);
    const char kind = KindAt(position, move.from);
    std::string out;
    if (kind == 'P') {
        if (move.capture) out += static_cast<char>('a' + move.from % 8);
    } else {
        out += kind;
        out += Disambiguation(position, move);
    }
    if (move.capture) out += 'x';
    out += SquareName(move.to);
    if (move.promotion) {
        out += '=';
        out += move.promotion;
    }
    return out + CheckSuffix(position, move);
}

std::string GermanOf(const Position& position, const Move& move) {
    if (move.castle) return (move.to % 8 == 6 ? "0-0" : "0-0-0") + CheckSuffix(position, move);
    const char kind = KindAt(position, move.from);
    std::string out;
    if (kind == 'P') {
        if (move.capture) out += static_cast<char>('a' + move.from % 8);
    } else {
        out += GermanLetter(kind);
        out += Disambiguation(position, move);
    }
    out += SquareName(move.to);
    if (move.capture) out += ':';
    if (move.promotion) out += GermanLetter(move.promotion);
    return out + CheckSuffix(position, move);
}

} // namespace chess
