// A chess position with the full rules: castling rights, en passant,
// promotion, pins, check and mate. Written moves come in as German notation
// ("Sbd2", "dc4:", "e8D"); chess/notation.h reads and writes English SAN.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace chess {

// Squares count a1 = 0, b1 = 1 ... h8 = 63.
struct Move {
    int from = 0;
    int to = 0;
    char promotion = 0; // 'Q', 'R', 'B', 'N' or 0
    bool capture = false;
    bool enPassant = false;
    bool castle = false;
};

// A move as written: what the token names, before it meets a position.
struct WrittenMove {
    char piece = 'P'; // 'K', 'Q', 'R', 'B', 'N', 'P'
    int to = -1;
    int fromFile = -1;
    int fromRank = -1;
    char promotion = 0;
    bool captureMark = false;
    bool castleShort = false;
    bool castleLong = false;
    bool checkMark = false;
    bool mateMark = false;
};

// The end both notations share: the target square, and before it the file
// or rank the piece comes from ("Sbd2", "T1e1", "ed5"); `captureMark` is the
// capture sign written between them ('x' in English, none in German). False
// when something else is left.
bool ReadTargetAndOrigin(std::string_view s, char captureMark, WrittenMove& move);

// Reads one move in German notation with any "+", "#" and annotation marks
// ("!", "?", "!?" ...) behind it; nothing when the token is not such a move.
std::optional<WrittenMove> ParseGermanMove(std::string_view token);

// A token in English notation or with an "x" capture ("Nf3", "Lxc6",
// "exd5", "O-O"): a break of the notation, never a word of prose.
bool LooksLikeForeignMove(std::string_view token);

class Position {
  public:
    Position(); // the starting position

    bool WhiteToMove() const { return whiteToMove_; }
    // 'K', 'Q', 'R', 'B', 'N', 'P' for White, lower case for Black, ' ' empty.
    char PieceAt(int square) const { return board_[square]; }
    bool InCheck() const;
    std::vector<Move> LegalMoves() const;
    bool HasLegalMove() const;
    void Apply(const Move& move);
    // A null move ("--"): the other side moves, no pawn may be taken en passant.
    void PassTurn() {
        whiteToMove_ = !whiteToMove_;
        enPassant_ = -1;
    }

    // The one legal move that a written move names, whatever its capture,
    // check and mate marks say; otherwise the reason in `reason`.
    std::optional<Move> Find(const WrittenMove& move, std::string& reason) const;
    // The position after a legal move gives check, and mate.
    bool GivesCheck(const Move& move) const;
    bool GivesMate(const Move& move) const;

    // Plays a written move whose marks must fit; on failure the position
    // is unchanged and the reason comes back.
    std::optional<std::string> Play(const WrittenMove& move);

    // Places pieces for a test: FEN piece field, side to move, castling
    // letters ("KQkq" or "-") and en passant square ("e3" or "-").
    static Position FromFen(std::string_view fen);

    // A FEN as a game's start: eight ranks of eight squares, one king a
    // side, no pawn on the first or last rank, the side not to move not in
    // check; castling rights without their king and rook at home and an en
    // passant square no pawn could take on are dropped. The move counters
    // may be missing; `moveNumber` gets the full move number (1 without).
    static std::optional<Position> ReadFen(std::string_view fen, std::string& reason,
                                           int* moveNumber = nullptr);

    // The legal moves of a piece of `kind` ('K' ... 'P') to a square,
    // castling left out: what a written move may name, found without
    // generating every move of the position.
    std::vector<Move> LegalMovesTo(char kind, int to) const;

    // The position as FEN, with the move counters left at "0 1": a text's
    // sequence does not keep them, and an engine does not need them.
    std::string ToFen() const;

  private:
    // The parts of a FEN, each false with the reason when it cannot be.
    bool ReadFenBoard(std::string_view field, std::string& reason);
    bool ReadFenCastling(std::string_view field, std::string& reason);
    bool ReadFenEnPassant(std::string_view field, std::string& reason);

    bool Attacked(int square, bool byWhite) const;
    bool IsLegal(const Move& move) const;
    int KingSquare(bool white) const;
    void PseudoMoves(std::vector<Move>& out) const;
    void AddPawnMoves(int from, std::vector<Move>& out) const;
    void AddCastling(std::vector<Move>& out) const;
    void AddPseudoMovesTo(char kind, int to, std::vector<Move>& out) const;

    std::array<char, 64> board_{};
    bool whiteToMove_ = true;
    // White short, white long, Black short, Black long.
    std::array<bool, 4> castling_{};
    int enPassant_ = -1; // the square a pawn may take on, or -1
};

} // namespace chess
