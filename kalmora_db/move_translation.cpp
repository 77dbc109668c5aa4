#include "kalmora_db/move_translation.h"

#include "chess/notation.h"
#include "chess/position.h"

namespace kalmora_db {
namespace {

std::optional<chess::WrittenMove> ReadGerman(const std::string& token) {
    std::string plain;
    for (char c : token)
        if (c != 'x') plain += c == 'O' ? '0' : c;
    return chess::ParseGermanMove(plain);
}

template <typename Read, typename Write>
Translation Translate(const std::vector<WrittenToken>& moves, Read read, Write write) {
    Translation out;
    chess::Position position;
    for (const WrittenToken& token : moves) {
        const std::optional<chess::WrittenMove> written = read(token.text);
        if (!written) {
            out.fault = MoveFault{token.line, token.text, "not a move"};
            return out;
        }
        std::string reason;
        const std::optional<chess::Move> move = position.Find(*written, reason);
        if (!move) {
            out.fault = MoveFault{token.line, token.text, reason};
            return out;
        }
        out.moves.push_back(write(position, *move));
        position.Apply(*move);
    }
    return out;
}

} // namespace

Translation GermanToSan(const std::vector<WrittenToken>& moves) {
    return Translate(moves, ReadGerman, chess::SanOf);
}

Translation SanToGerman(const std::vector<WrittenToken>& moves) {
    return Translate(
        moves, [](const std::string& t) { return chess::ParseSanMove(t); }, chess::GermanOf);
}

} // namespace kalmora_db
