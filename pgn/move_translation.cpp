#include "pgn/move_translation.h"

#include "chess/notation.h"

namespace kalmora_db {
namespace {

constexpr std::string_view kNullMove = "--";

bool IsNullMove(std::string_view token) {
    return token == "--" || token == "Z0" || token == "z0";
}

// Long algebraic notation names both squares ("Bf1-b5", "e2e4",
// "e4xd5"); the short form names the piece's square, or for a pawn only
// the file it takes from. Any other token stays as it is.
std::string ShortForm(const std::string& token, bool german) {
    const std::string_view pieces = german ? "KDTLS" : "KQRBN";
    std::size_t at = 0;
    const bool piece = !token.empty() && pieces.find(token[0]) != std::string_view::npos;
    if (piece) at = 1;
    auto square = [&](std::size_t i) {
        return i + 1 < token.size() && token[i] >= 'a' && token[i] <= 'h' && token[i + 1] >= '1' &&
               token[i + 1] <= '8';
    };
    if (!square(at)) return token;
    std::size_t to = at + 2;
    bool capture = false;
    if (to < token.size() && (token[to] == '-' || token[to] == 'x' || token[to] == ':')) {
        capture = token[to] != '-';
        ++to;
    }
    if (!square(to)) return token;
    const std::string from = token.substr(at, 2), target = token.substr(to, 2);
    const std::string rest = token.substr(to + 2);
    const std::string mark = capture ? (german ? ":" : "x") : "";
    if (piece)
        return german ? token.substr(0, 1) + from + target + mark + rest
                      : token.substr(0, 1) + from + mark + target + rest;
    if (!capture) return target + rest;
    return german ? from.substr(0, 1) + target + mark + rest
                  : from.substr(0, 1) + mark + target + rest;
}

std::optional<chess::WrittenMove> ReadGerman(const std::string& token) {
    std::string plain;
    for (char c : ShortForm(token, true))
        if (c != 'x') plain += c == 'O' ? '0' : c;
    return chess::ParseGermanMove(plain);
}

// "a8=q": a promotion's piece in lower case, as some programs write it.
std::string UpperPromotion(std::string token) {
    const std::size_t equals = token.find('=');
    if (equals != std::string::npos && equals + 1 < token.size() &&
        std::string_view("qrbn").find(token[equals + 1]) != std::string_view::npos)
        token[equals + 1] = static_cast<char>(token[equals + 1] - 'a' + 'A');
    return token;
}

std::optional<chess::WrittenMove> ReadSan(const std::string& token) {
    return chess::ParseSanMove(ShortForm(UpperPromotion(token), false));
}

using Reader = std::optional<chess::WrittenMove> (*)(const std::string&);
using Writer = std::string (*)(const chess::Position&, const chess::Move&);

// Plays one move of a line and gives its text in the other notation.
std::optional<std::string> Step(chess::Position& position, const std::string& text, int line,
                                Reader read, Writer write, std::optional<MoveFault>& fault) {
    if (IsNullMove(text)) {
        position.PassTurn();
        return std::string(kNullMove);
    }
    const std::optional<chess::WrittenMove> written = read(text);
    if (!written) {
        fault = MoveFault{line, text, "not a move"};
        return std::nullopt;
    }
    std::string reason;
    const std::optional<chess::Move> move = position.Find(*written, reason);
    if (!move) {
        fault = MoveFault{line, text, reason};
        return std::nullopt;
    }
    std::string out = write(position, *move);
    position.Apply(*move);
    return out;
}

bool TranslateLine(const PgnLine& in, chess::Position position, Reader read, Writer write,
                   PgnLine& out, std::optional<MoveFault>& fault) {
    chess::Position before = position; // where a variation of the last move starts
    for (const PgnItem& item : in) {
        if (item.kind == PgnItem::Kind::Move) {
            before = position;
            auto text = Step(position, item.text, item.line, read, write, fault);
            if (!text) return false;
            out.push_back(MoveItem(std::move(*text), item.line));
        } else if (item.kind == PgnItem::Kind::Variation) {
            PgnLine variation;
            if (!TranslateLine(item.variation, before, read, write, variation, fault)) return false;
            out.push_back(VariationItem(std::move(variation), item.line));
        } else {
            out.push_back(item);
        }
    }
    return true;
}

TreeTranslation TranslateTree(const PgnLine& moves, const chess::Position& start, Reader read,
                              Writer write) {
    TreeTranslation out;
    if (!TranslateLine(moves, start, read, write, out.moves, out.fault)) out.moves.clear();
    return out;
}

} // namespace

TreeTranslation GermanTreeToSan(const PgnLine& moves, const chess::Position& start) {
    return TranslateTree(moves, start, ReadGerman, chess::SanOf);
}

TreeTranslation SanTreeToGerman(const PgnLine& moves, const chess::Position& start) {
    return TranslateTree(moves, start, ReadSan, chess::GermanOf);
}

} // namespace kalmora_db
