#include "kalmora_db/game_text.h"

#include <cctype>

namespace kalmora_db {
namespace {

constexpr std::size_t kLineWidth = 76;

bool IsGermanResult(std::string_view token) {
    return token == "1-0" || token == "0-1" || token == "\xAB-\xAB" || token == "1/2-1/2" ||
           token == "*" || token == "1:0" || token == "0:1" || token == "\xAB:\xAB";
}

// A move number ("12.", "12...") with the move glued to it behind.
bool SplitNumber(std::string_view token, std::string_view& rest) {
    std::size_t digits = 0;
    while (digits < token.size() && std::isdigit(static_cast<unsigned char>(token[digits])))
        ++digits;
    if (digits == 0 || digits == token.size() || token[digits] != '.') return false;
    std::size_t dots = digits;
    while (dots < token.size() && token[dots] == '.')
        ++dots;
    rest = token.substr(dots);
    return true;
}

// What a move may be made of, in German notation or with an "x" capture.
bool CouldBeMove(std::string_view token) {
    if (token.empty()) return false;
    for (char c : token)
        if (std::string_view("KDTLSabcdefgh12345678:x+#!?=0-O").find(c) == std::string_view::npos)
            return false;
    return std::string_view("KDTLSabcdefgh0O").find(token.front()) != std::string_view::npos;
}

} // namespace

GameMoves FindGameMoves(std::string_view text) {
    GameMoves out;
    int line = 1;
    std::size_t at = 0;
    // The first line that begins with "1.".
    while (at < text.size() && text.substr(at, 2) != "1.") {
        const std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) return out;
        at = end + 1;
        ++line;
    }
    if (at >= text.size()) return out;
    while (at < text.size()) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) {
            if (text[at] == '\n') ++line;
            ++at;
        }
        std::size_t end = at;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])))
            ++end;
        if (end == at) break;
        const std::string_view token = text.substr(at, end - at);
        at = end;
        if (IsGermanResult(token)) {
            out.result = std::string(token);
            break;
        }
        std::string_view move = token;
        if (SplitNumber(token, move) && move.empty()) continue;
        if (!CouldBeMove(move)) break;
        out.moves.push_back({std::string(move), line});
    }
    out.found = !out.moves.empty();
    return out;
}

std::string WriteGameFile(const GameFileHead& head, const std::vector<std::string>& german_moves,
                          std::string_view result, const std::vector<std::string>& notes) {
    std::string out;
    auto field = [&](std::string_view label, const std::string& value) {
        if (value.empty()) return;
        std::string line(label);
        line.resize(15, ' ');
        out += line + value + "\r\n";
    };
    field("Wei\xE1:", head.white);
    field("Schwarz:", head.black);
    field("Veranstaltung:", head.event);
    field("Datum:", head.date);
    field("Ergebnis:", head.result);
    field("Er\x94"
          "ffnung:",
          head.opening);
    if (!out.empty()) out += "\r\n";
    std::string line;
    auto add = [&](const std::string& word) {
        if (!line.empty() && line.size() + 1 + word.size() > kLineWidth) {
            out += line + "\r\n";
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
    };
    auto end_paragraph = [&] {
        if (!line.empty()) out += line + "\r\n";
        line.clear();
    };
    for (std::size_t i = 0; i < german_moves.size(); ++i)
        add(i % 2 == 0 ? std::to_string(i / 2 + 1) + "." + german_moves[i] : german_moves[i]);
    if (!german_moves.empty()) {
        add(result.empty() ? std::string("*") : std::string(result));
        end_paragraph();
    }
    for (const std::string& note : notes) {
        if (!out.empty() && out.compare(out.size() - 4, 4, "\r\n\r\n") != 0) out += "\r\n";
        std::size_t start = 0;
        while (start < note.size()) {
            std::size_t end = note.find(' ', start);
            if (end == std::string::npos) end = note.size();
            if (end > start) add(note.substr(start, end - start));
            start = end + 1;
        }
        end_paragraph();
    }
    return out;
}

} // namespace kalmora_db
