#include "chess/position.h"

#include <algorithm>

namespace chess {
namespace {

int FileOf(int sq) {
    return sq % 8;
}
int RankOf(int sq) {
    return sq / 8;
}
int SquareAt(int file, int rank) {
    return rank * 8 + file;
}
bool OnBoard(int file, int rank) {
    return file >= 0 && file < 8 && rank >= 0 && rank < 8;
}
bool IsWhitePiece(char p) {
    return p >= 'A' && p <= 'Z';
}
bool IsBlackPiece(char p) {
    return p >= 'a' && p <= 'z';
}
bool IsOwn(char p, bool white) {
    return white ? IsWhitePiece(p) : IsBlackPiece(p);
}
bool IsEnemy(char p, bool white) {
    return white ? IsBlackPiece(p) : IsWhitePiece(p);
}
// Letters only, so no locale lookup runs per square.
char Kind(char p) {
    return IsBlackPiece(p) ? static_cast<char>(p - 'a' + 'A') : p;
}
char Black(char kind) {
    return static_cast<char>(kind - 'A' + 'a');
}

constexpr int kKnightSteps[8][2] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                                    {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
constexpr int kKingSteps[8][2] = {{1, 0},  {1, 1},   {0, 1},  {-1, 1},
                                  {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
constexpr int kRookRays[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
constexpr int kBishopRays[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

// German piece letters to the kinds used inside.
char PieceFromGerman(char c) {
    switch (c) {
    case 'K':
        return 'K';
    case 'D':
        return 'Q';
    case 'T':
        return 'R';
    case 'L':
        return 'B';
    case 'S':
        return 'N';
    default:
        return 0;
    }
}

bool IsFileChar(char c) {
    return c >= 'a' && c <= 'h';
}
bool IsRankChar(char c) {
    return c >= '1' && c <= '8';
}

std::string_view StripMarks(std::string_view s, WrittenMove& move) {
    for (bool changed = true; changed && !s.empty();) {
        changed = false;
        while (!s.empty() && (s.back() == '!' || s.back() == '?')) {
            s.remove_suffix(1);
            changed = true;
        }
        if (!s.empty() && s.back() == '#') {
            move.mateMark = true;
            s.remove_suffix(1);
            changed = true;
        }
        while (!s.empty() && s.back() == '+') {
            move.checkMark = true;
            s.remove_suffix(1);
            changed = true;
        }
    }
    return s;
}

} // namespace

std::optional<WrittenMove> ParseGermanMove(std::string_view token) {
    WrittenMove move;
    std::string_view s = StripMarks(token, move);
    if (s == "0-0") {
        move.piece = 'K';
        move.castleShort = true;
        return move;
    }
    if (s == "0-0-0") {
        move.piece = 'K';
        move.castleLong = true;
        return move;
    }
    if (s.empty()) return std::nullopt;
    if (const char piece = PieceFromGerman(s.front())) {
        move.piece = piece;
        s.remove_prefix(1);
    }
    // The capture colon stands behind the target square; for a pawn that
    // promotes it may also stand behind the new piece.
    if (!s.empty() && s.back() == ':') {
        move.captureMark = true;
        s.remove_suffix(1);
    }
    if (move.piece == 'P' && !s.empty()) {
        if (const char promoted = PieceFromGerman(s.back()); promoted && promoted != 'K') {
            move.promotion = promoted;
            s.remove_suffix(1);
            if (!s.empty() && s.back() == '=') s.remove_suffix(1);
            if (!move.captureMark && !s.empty() && s.back() == ':') {
                move.captureMark = true;
                s.remove_suffix(1);
            }
        }
    }
    if (!ReadTargetAndOrigin(s, 0, move)) return std::nullopt;
    return move;
}

bool ReadTargetAndOrigin(std::string_view s, char captureMark, WrittenMove& move) {
    if (s.size() < 2 || !IsFileChar(s[s.size() - 2]) || !IsRankChar(s.back())) return false;
    move.to = SquareAt(s[s.size() - 2] - 'a', s.back() - '1');
    s.remove_suffix(2);
    if (captureMark && !s.empty() && s.back() == captureMark) {
        move.captureMark = true;
        s.remove_suffix(1);
    }
    if (!s.empty() && IsFileChar(s.front())) {
        move.fromFile = s.front() - 'a';
        s.remove_prefix(1);
    }
    if (!s.empty() && IsRankChar(s.front()) && move.piece != 'P') {
        move.fromRank = s.front() - '1';
        s.remove_prefix(1);
    }
    return s.empty();
}

bool LooksLikeForeignMove(std::string_view token) {
    WrittenMove ignored;
    std::string_view s = StripMarks(token, ignored);
    if (s == "O-O" || s == "O-O-O" || s == "o-o" || s == "o-o-o") return true;
    if (s.size() < 2 || !IsFileChar(s[s.size() - 2]) || !IsRankChar(s.back())) return false;
    // What may stand before the target square in some notation.
    std::string_view head = s.substr(0, s.size() - 2);
    bool englishPiece = false;
    if (!head.empty() && std::string_view("NBRQK").find(head.front()) != std::string_view::npos) {
        englishPiece = head.front() != 'K';
        head.remove_prefix(1);
    } else if (!head.empty() && PieceFromGerman(head.front())) {
        head.remove_prefix(1);
    }
    bool xCapture = false;
    if (!head.empty() && head.back() == 'x') {
        xCapture = true;
        head.remove_suffix(1);
    }
    if (!head.empty() && IsFileChar(head.front())) head.remove_prefix(1);
    if (!head.empty() && IsRankChar(head.front())) head.remove_prefix(1);
    return head.empty() && (englishPiece || xCapture);
}

Position::Position() {
    const std::string_view back = "RNBQKBNR";
    for (int f = 0; f < 8; ++f) {
        board_[SquareAt(f, 0)] = back[f];
        board_[SquareAt(f, 1)] = 'P';
        for (int r = 2; r < 6; ++r)
            board_[SquareAt(f, r)] = ' ';
        board_[SquareAt(f, 6)] = 'p';
        board_[SquareAt(f, 7)] = Black(back[f]);
    }
    castling_ = {true, true, true, true};
}

Position Position::FromFen(std::string_view fen) {
    Position p;
    p.board_.fill(' ');
    p.castling_ = {false, false, false, false};
    std::size_t i = 0;
    int rank = 7;
    int file = 0;
    for (; i < fen.size() && fen[i] != ' '; ++i) {
        const char c = fen[i];
        if (c == '/') {
            --rank;
            file = 0;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
        } else if (OnBoard(file, rank)) {
            p.board_[SquareAt(file, rank)] = c;
            ++file;
        }
    }
    ++i;
    p.whiteToMove_ = i >= fen.size() || fen[i] != 'b';
    i += 2;
    for (; i < fen.size() && fen[i] != ' '; ++i) {
        const std::string_view letters = "KQkq";
        if (const auto at = letters.find(fen[i]); at != std::string_view::npos)
            p.castling_[at] = true;
    }
    ++i;
    if (i + 1 < fen.size() && IsFileChar(fen[i]) && IsRankChar(fen[i + 1]))
        p.enPassant_ = SquareAt(fen[i] - 'a', fen[i + 1] - '1');
    return p;
}

namespace {

std::vector<std::string_view> FenFields(std::string_view fen) {
    std::vector<std::string_view> fields;
    for (std::size_t at = 0; at < fen.size();) {
        const std::size_t end = std::min(fen.find(' ', at), fen.size());
        if (end > at) fields.push_back(fen.substr(at, end - at));
        at = end + 1;
    }
    return fields;
}

// The full move number; 1 for "0".
std::optional<int> FenMoveNumber(std::string_view field) {
    int number = 0;
    for (const char c : field) {
        if (c < '0' || c > '9' || number > 100000) return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return number == 0 ? 1 : number;
}

} // namespace

bool Position::ReadFenBoard(std::string_view field, std::string& reason) {
    board_.fill(' ');
    int rank = 7, file = 0;
    int kings[2] = {0, 0};
    for (const char c : field) {
        if (c == '/') {
            if (file != 8 || rank == 0) {
                file = 9;
                break;
            }
            --rank;
            file = 0;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
        } else if (std::string_view("KQRBNPkqrbnp").find(c) != std::string_view::npos && file < 8) {
            if (Kind(c) == 'P' && (rank == 0 || rank == 7)) {
                reason = "a FEN with a pawn on the first or last rank";
                return false;
            }
            if (Kind(c) == 'K') ++kings[IsBlackPiece(c) ? 1 : 0];
            board_[SquareAt(file++, rank)] = c;
        } else {
            file = 9;
            break;
        }
        if (file > 8) break;
    }
    if (rank != 0 || file != 8) {
        reason = "a FEN's board must have eight ranks of eight squares";
        return false;
    }
    if (kings[0] != 1 || kings[1] != 1) {
        reason = "a FEN needs one king of each side";
        return false;
    }
    return true;
}

// Castling rights without their king and rook at home are dropped.
bool Position::ReadFenCastling(std::string_view field, std::string& reason) {
    castling_ = {false, false, false, false};
    if (field != "-") {
        for (const char c : field) {
            const std::size_t at = std::string_view("KQkq").find(c);
            if (at == std::string_view::npos) {
                reason = "a FEN's castling rights are letters of KQkq or -";
                return false;
            }
            castling_[at] = true;
        }
    }
    const char home[4][2] = {{'K', 'R'}, {'K', 'R'}, {'k', 'r'}, {'k', 'r'}};
    const int rookFile[4] = {7, 0, 7, 0};
    for (std::size_t i = 0; i < 4; ++i) {
        const int r = i < 2 ? 0 : 7;
        if (board_[SquareAt(4, r)] != home[i][0] || board_[SquareAt(rookFile[i], r)] != home[i][1])
            castling_[i] = false;
    }
    return true;
}

// An en passant square is kept only where a pawn of the side to move could
// take on it.
bool Position::ReadFenEnPassant(std::string_view field, std::string& reason) {
    enPassant_ = -1;
    if (field == "-") return true;
    if (field.size() != 2 || !IsFileChar(field[0]) || (field[1] != '3' && field[1] != '6')) {
        reason = "a FEN's en passant square is on the third or sixth rank, or -";
        return false;
    }
    enPassant_ = SquareAt(field[0] - 'a', field[1] - '1');
    std::vector<Move> takes;
    AddPseudoMovesTo('P', enPassant_, takes);
    if (std::none_of(takes.begin(), takes.end(), [](const Move& m) { return m.enPassant; }))
        enPassant_ = -1;
    return true;
}

std::optional<Position> Position::ReadFen(std::string_view fen, std::string& reason,
                                          int* moveNumber) {
    const std::vector<std::string_view> fields = FenFields(fen);
    if (fields.size() != 4 && fields.size() != 6) {
        reason = "a FEN has four or six fields";
        return std::nullopt;
    }
    Position p;
    if (!p.ReadFenBoard(fields[0], reason)) return std::nullopt;
    if (fields[1] != "w" && fields[1] != "b") {
        reason = "a FEN's side to move is w or b";
        return std::nullopt;
    }
    p.whiteToMove_ = fields[1] == "w";
    if (!p.ReadFenCastling(fields[2], reason) || !p.ReadFenEnPassant(fields[3], reason))
        return std::nullopt;
    if (p.Attacked(p.KingSquare(!p.whiteToMove_), p.whiteToMove_)) {
        reason = "in a FEN the side not to move is in check";
        return std::nullopt;
    }
    const std::optional<int> number = fields.size() == 6 ? FenMoveNumber(fields[5]) : 1;
    if (!number) {
        reason = "a FEN's move number is a number";
        return std::nullopt;
    }
    if (moveNumber) *moveNumber = *number;
    return p;
}

std::string Position::ToFen() const {
    std::string fen;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const char piece = board_[SquareAt(file, rank)];
            if (piece == ' ') {
                ++empty;
                continue;
            }
            if (empty > 0) fen += static_cast<char>('0' + empty);
            empty = 0;
            fen += piece;
        }
        if (empty > 0) fen += static_cast<char>('0' + empty);
        if (rank > 0) fen += '/';
    }
    fen += whiteToMove_ ? " w " : " b ";
    const std::string_view letters = "KQkq";
    std::string rights;
    for (std::size_t i = 0; i < 4; ++i)
        if (castling_[i]) rights += letters[i];
    fen += rights.empty() ? "-" : rights;
    fen += ' ';
    if (enPassant_ >= 0) {
        fen += static_cast<char>('a' + FileOf(enPassant_));
        fen += static_cast<char>('1' + RankOf(enPassant_));
    } else {
        fen += '-';
    }
    return fen + " 0 1";
}

bool Position::Attacked(int square, bool byWhite) const {
    const int f = FileOf(square);
    const int r = RankOf(square);
    const int pawnRank = byWhite ? r - 1 : r + 1;
    for (int df : {-1, 1}) {
        if (OnBoard(f + df, pawnRank) &&
            board_[SquareAt(f + df, pawnRank)] == (byWhite ? 'P' : 'p'))
            return true;
    }
    for (const auto& step : kKnightSteps) {
        const int nf = f + step[0], nr = r + step[1];
        if (OnBoard(nf, nr) && board_[SquareAt(nf, nr)] == (byWhite ? 'N' : 'n')) return true;
    }
    for (const auto& step : kKingSteps) {
        const int nf = f + step[0], nr = r + step[1];
        if (OnBoard(nf, nr) && board_[SquareAt(nf, nr)] == (byWhite ? 'K' : 'k')) return true;
    }
    auto rayHits = [&](const int(&rays)[4][2], char slider) {
        for (const auto& ray : rays) {
            for (int nf = f + ray[0], nr = r + ray[1]; OnBoard(nf, nr);
                 nf += ray[0], nr += ray[1]) {
                const char p = board_[SquareAt(nf, nr)];
                if (p == ' ') continue;
                if (IsOwn(p, byWhite) && (Kind(p) == slider || Kind(p) == 'Q')) return true;
                break;
            }
        }
        return false;
    };
    return rayHits(kRookRays, 'R') || rayHits(kBishopRays, 'B');
}

int Position::KingSquare(bool white) const {
    for (int sq = 0; sq < 64; ++sq)
        if (board_[sq] == (white ? 'K' : 'k')) return sq;
    return -1;
}

bool Position::InCheck() const {
    const int king = KingSquare(whiteToMove_);
    return king >= 0 && Attacked(king, !whiteToMove_);
}

void Position::AddPawnMoves(int from, std::vector<Move>& out) const {
    const bool white = whiteToMove_;
    const int dir = white ? 1 : -1;
    const int f = FileOf(from);
    const int r = RankOf(from);
    const int lastRank = white ? 7 : 0;
    auto add = [&](int to, bool capture, bool enPassant) {
        if (RankOf(to) == lastRank) {
            for (char promo : {'Q', 'R', 'B', 'N'})
                out.push_back({from, to, promo, capture, false, false});
        } else {
            out.push_back({from, to, 0, capture, enPassant, false});
        }
    };
    if (OnBoard(f, r + dir) && board_[SquareAt(f, r + dir)] == ' ') {
        add(SquareAt(f, r + dir), false, false);
        const int startRank = white ? 1 : 6;
        if (r == startRank && board_[SquareAt(f, r + 2 * dir)] == ' ')
            add(SquareAt(f, r + 2 * dir), false, false);
    }
    for (int df : {-1, 1}) {
        if (!OnBoard(f + df, r + dir)) continue;
        const int to = SquareAt(f + df, r + dir);
        if (IsEnemy(board_[to], white))
            add(to, true, false);
        else if (to == enPassant_)
            add(to, true, true);
    }
}

void Position::AddCastling(std::vector<Move>& out) const {
    const bool white = whiteToMove_;
    const int rank = white ? 0 : 7;
    const int king = SquareAt(4, rank);
    if (board_[king] != (white ? 'K' : 'k') || Attacked(king, !white)) return;
    const char rook = white ? 'R' : 'r';
    if (castling_[white ? 0 : 2] && board_[SquareAt(7, rank)] == rook &&
        board_[SquareAt(5, rank)] == ' ' && board_[SquareAt(6, rank)] == ' ' &&
        !Attacked(SquareAt(5, rank), !white))
        out.push_back({king, SquareAt(6, rank), 0, false, false, true});
    if (castling_[white ? 1 : 3] && board_[SquareAt(0, rank)] == rook &&
        board_[SquareAt(1, rank)] == ' ' && board_[SquareAt(2, rank)] == ' ' &&
        board_[SquareAt(3, rank)] == ' ' && !Attacked(SquareAt(3, rank), !white))
        out.push_back({king, SquareAt(2, rank), 0, false, false, true});
}

void Position::PseudoMoves(std::vector<Move>& out) const {
    const bool white = whiteToMove_;
    for (int from = 0; from < 64; ++from) {
        const char p = board_[from];
        if (!IsOwn(p, white)) continue;
        const int f = FileOf(from);
        const int r = RankOf(from);
        auto stepTo = [&](int nf, int nr) {
            if (!OnBoard(nf, nr)) return false;
            const int to = SquareAt(nf, nr);
            if (IsOwn(board_[to], white)) return false;
            out.push_back({from, to, 0, board_[to] != ' ', false, false});
            return board_[to] == ' ';
        };
        auto slide = [&](const int(&rays)[4][2]) {
            for (const auto& ray : rays)
                for (int nf = f + ray[0], nr = r + ray[1]; stepTo(nf, nr);
                     nf += ray[0], nr += ray[1]) {
                }
        };
        switch (Kind(p)) {
        case 'P':
            AddPawnMoves(from, out);
            break;
        case 'N':
            for (const auto& step : kKnightSteps)
                stepTo(f + step[0], r + step[1]);
            break;
        case 'B':
            slide(kBishopRays);
            break;
        case 'R':
            slide(kRookRays);
            break;
        case 'Q':
            slide(kBishopRays);
            slide(kRookRays);
            break;
        case 'K':
            for (const auto& step : kKingSteps)
                stepTo(f + step[0], r + step[1]);
            break;
        default:
            break;
        }
    }
    AddCastling(out);
}

void Position::AddPseudoMovesTo(char kind, int to, std::vector<Move>& out) const {
    const bool white = whiteToMove_;
    const char target = board_[to];
    if (IsOwn(target, white)) return;
    const char own = white ? kind : Black(kind);
    const int f = FileOf(to), r = RankOf(to);
    auto add = [&](int from, bool enPassant) {
        const bool capture = target != ' ' || enPassant;
        if (kind == 'P' && r == (white ? 7 : 0)) {
            for (char promo : {'Q', 'R', 'B', 'N'})
                out.push_back({from, to, promo, capture, false, false});
        } else {
            out.push_back({from, to, 0, capture, enPassant, false});
        }
    };
    switch (kind) {
    case 'P': {
        const int back = white ? -1 : 1;
        if (!OnBoard(f, r + back)) return;
        if (target == ' ') {
            const int one = SquareAt(f, r + back);
            if (board_[one] == own) {
                add(one, false);
            } else if (board_[one] == ' ' && r == (white ? 3 : 4) &&
                       board_[SquareAt(f, r + 2 * back)] == own) {
                add(SquareAt(f, r + 2 * back), false);
            }
        }
        const bool takes = IsEnemy(target, white) || to == enPassant_;
        for (int df : {-1, 1})
            if (takes && OnBoard(f + df, r + back) && board_[SquareAt(f + df, r + back)] == own)
                add(SquareAt(f + df, r + back), target == ' ');
        return;
    }
    case 'N':
    case 'K':
        for (const auto& step : kind == 'N' ? kKnightSteps : kKingSteps) {
            const int nf = f + step[0], nr = r + step[1];
            if (OnBoard(nf, nr) && board_[SquareAt(nf, nr)] == own) add(SquareAt(nf, nr), false);
        }
        return;
    default:
        break;
    }
    auto rays = [&](const int(&dirs)[4][2]) {
        for (const auto& ray : dirs) {
            for (int nf = f + ray[0], nr = r + ray[1]; OnBoard(nf, nr);
                 nf += ray[0], nr += ray[1]) {
                const char p = board_[SquareAt(nf, nr)];
                if (p == ' ') continue;
                if (p == own) add(SquareAt(nf, nr), false);
                break;
            }
        }
    };
    if (kind == 'R' || kind == 'Q') rays(kRookRays);
    if (kind == 'B' || kind == 'Q') rays(kBishopRays);
}

std::vector<Move> Position::LegalMovesTo(char kind, int to) const {
    std::vector<Move> moves;
    AddPseudoMovesTo(kind, to, moves);
    std::erase_if(moves, [&](const Move& m) { return !IsLegal(m); });
    return moves;
}

bool Position::IsLegal(const Move& m) const {
    Position next = *this;
    next.Apply(m);
    const int king = next.KingSquare(whiteToMove_);
    return king >= 0 && !next.Attacked(king, !whiteToMove_);
}

std::vector<Move> Position::LegalMoves() const {
    std::vector<Move> pseudo;
    PseudoMoves(pseudo);
    std::vector<Move> legal;
    for (const Move& m : pseudo)
        if (IsLegal(m)) legal.push_back(m);
    return legal;
}

bool Position::HasLegalMove() const {
    std::vector<Move> pseudo;
    PseudoMoves(pseudo);
    for (const Move& m : pseudo)
        if (IsLegal(m)) return true;
    return false;
}

void Position::Apply(const Move& m) {
    const bool white = whiteToMove_;
    char piece = board_[m.from];
    if (m.enPassant) board_[SquareAt(FileOf(m.to), RankOf(m.from))] = ' ';
    if (m.castle) {
        const int rank = RankOf(m.from);
        const bool shortSide = FileOf(m.to) == 6;
        const int rookFrom = SquareAt(shortSide ? 7 : 0, rank);
        const int rookTo = SquareAt(shortSide ? 5 : 3, rank);
        board_[rookTo] = board_[rookFrom];
        board_[rookFrom] = ' ';
    }
    if (m.promotion) piece = white ? m.promotion : Black(m.promotion);
    board_[m.to] = piece;
    board_[m.from] = ' ';
    // A king or rook that moves, or a rook taken at home, ends a right.
    for (int sq : {m.from, m.to}) {
        if (sq == SquareAt(4, 0)) castling_[0] = castling_[1] = false;
        if (sq == SquareAt(4, 7)) castling_[2] = castling_[3] = false;
        if (sq == SquareAt(7, 0)) castling_[0] = false;
        if (sq == SquareAt(0, 0)) castling_[1] = false;
        if (sq == SquareAt(7, 7)) castling_[2] = false;
        if (sq == SquareAt(0, 7)) castling_[3] = false;
    }
    enPassant_ = -1;
    if (Kind(piece) == 'P' &&
        (RankOf(m.to) - RankOf(m.from) == 2 || RankOf(m.from) - RankOf(m.to) == 2))
        enPassant_ = (m.from + m.to) / 2;
    whiteToMove_ = !whiteToMove_;
}

std::optional<Move> Position::Find(const WrittenMove& move, std::string& reason) const {
    std::vector<Move> matches;
    if (move.castleShort || move.castleLong) {
        std::vector<Move> castling;
        AddCastling(castling);
        for (const Move& m : castling)
            if ((FileOf(m.to) == 6) == move.castleShort && IsLegal(m)) matches.push_back(m);
    } else if (move.to >= 0 && move.to < 64) {
        std::vector<Move> candidates;
        AddPseudoMovesTo(move.piece, move.to, candidates);
        for (const Move& m : candidates) {
            if (move.fromFile >= 0 && FileOf(m.from) != move.fromFile) continue;
            if (move.fromRank >= 0 && RankOf(m.from) != move.fromRank) continue;
            // A pawn named without its file moves straight ahead.
            if (move.piece == 'P' && move.fromFile < 0 && FileOf(m.from) != FileOf(m.to)) continue;
            if (m.promotion != move.promotion || !IsLegal(m)) continue;
            matches.push_back(m);
        }
    }
    if (matches.size() == 1) return matches.front();
    if (matches.empty())
        reason = move.castleShort || move.castleLong ? "castling is not allowed here"
                                                     : "no legal move fits";
    else
        reason = "ambiguous: more than one piece can make this move";
    return std::nullopt;
}

bool Position::GivesCheck(const Move& move) const {
    Position next = *this;
    next.Apply(move);
    return next.InCheck();
}

bool Position::GivesMate(const Move& move) const {
    Position next = *this;
    next.Apply(move);
    return next.InCheck() && !next.HasLegalMove();
}

std::optional<std::string> Position::Play(const WrittenMove& move) {
    std::string reason;
    const std::optional<Move> found = Find(move, reason);
    if (!found) return reason;
    const Move m = *found;
    if (move.captureMark && !m.capture) return std::string("marked ':' but captures nothing");
    if (!move.captureMark && m.capture) return std::string("captures but lacks the ':' mark");
    Position next = *this;
    next.Apply(m);
    const bool check = next.InCheck();
    const bool mate = check && !next.HasLegalMove();
    if (move.mateMark && !mate) return std::string("marked '#' but is not mate");
    if (move.checkMark && !check) return std::string("marked '+' but gives no check");
    *this = next;
    return std::nullopt;
}

} // namespace chess
