#include "kalmora_db/game_file.h"

#include <algorithm>
#include <cctype>

#include "base/cp437.h"
#include "kalmora_db/text_lines.h"
#include "pgn/pgn_reader.h"
#include "pgn/pgn_writer.h"
#include "pgn/text_encoding.h"

namespace kalmora_db {
namespace {

constexpr std::size_t kLineWidth = 76;
constexpr std::size_t kLabelWidth = 15;

// Labels in UTF-8; the file has them in code page 437.
constexpr std::pair<std::string_view, std::string_view> kLabels[] = {{"White", "Weiß"},
                                                                     {"Black", "Schwarz"},
                                                                     {"Event", "Veranstaltung"},
                                                                     {"Date", "Datum"},
                                                                     {"Result", "Ergebnis"},
                                                                     {"Opening", "Eröffnung"},
                                                                     {"Site", "Ort"},
                                                                     {"Round", "Runde"},
                                                                     {"WhiteElo", "Elo(Weiß)"},
                                                                     {"BlackElo", "Elo(Schwarz)"},
                                                                     {"Annotator", "Kommentator"},
                                                                     {"TimeControl", "Bedenkzeit"},
                                                                     {"FEN", "Stellung"}};

bool IsGermanLabel(std::string_view label) {
    return std::any_of(std::begin(kLabels), std::end(kLabels),
                       [&](const auto& l) { return l.second == label; });
}

bool IsTagNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '+' || c == '-';
}

// A tag's name as a head label: the German label where there is one, else
// the name itself; a name that reads as a German label or does not begin
// with a letter stands in brackets ("[Ort]", "[1a]").
constexpr std::string_view kOriginalLabel = "UTF-8";

std::string LabelOf(std::string_view tag) {
    if (tag == kOriginalTag) return std::string(kOriginalLabel);
    for (const auto& [name, label] : kLabels)
        if (name == tag) return base::cp437::FromUtf8(label);
    const bool plain = !tag.empty() && std::isalpha(static_cast<unsigned char>(tag.front())) &&
                       !IsGermanLabel(tag) && tag != kOriginalLabel;
    return plain ? std::string(tag) : "[" + std::string(tag) + "]";
}

std::string TagOfLabel(std::string_view label) {
    if (label == kOriginalLabel) return std::string(kOriginalTag);
    for (const auto& [name, german] : kLabels)
        if (german == label) return std::string(name);
    if (label.size() > 2 && label.front() == '[' && label.back() == ']')
        return std::string(label.substr(1, label.size() - 2));
    return std::string(label);
}

bool IsTagName(std::string_view s) {
    if (s.size() > 2 && s.front() == '[' && s.back() == ']')
        s = s.substr(1, s.size() - 2);
    else if (s.empty() || !std::isalpha(static_cast<unsigned char>(s.front())))
        return false;
    return std::all_of(s.begin(), s.end(), IsTagNameCharacter);
}

// A head line: a label (German or a tag's name) and a colon, then the value.
bool ReadHeadLine(std::string_view line, std::pair<std::string, std::string>& tag) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string_view label = line.substr(0, colon);
    if (!IsGermanLabel(label) && !IsTagName(label)) return false;
    const std::string name = TagOfLabel(label);
    // The blanks that line the values up go; those beyond are the value's.
    std::string_view value = line.substr(colon + 1);
    const auto column =
        static_cast<std::size_t>(std::count_if(label.begin(), label.end(), [](char c) {
            return (static_cast<unsigned char>(c) >> 6) != 2;
        }));
    const std::size_t padding = std::max(kLabelWidth, column + 2) - (column + 1);
    value.remove_prefix(std::min({value.find_first_not_of(' '), value.size(), padding}));
    tag = {name, std::string(value)};
    return true;
}

// The file's lines in UTF-8, without line ends; a DOS end-of-file mark
// ends the text.
std::vector<std::string> Lines(std::string_view cp437) {
    cp437 = cp437.substr(0, cp437.find('\x1A'));
    std::vector<std::string> lines;
    for (const std::string_view line : TextLines(cp437))
        lines.push_back(base::cp437::ToUtf8(line));
    return lines;
}

// Words of lines joined by single blanks.
std::string Prose(std::string_view text) {
    std::string out;
    std::size_t at = 0;
    for (;;) {
        at = text.find_first_not_of(" \t\n", at);
        if (at == std::string_view::npos) break;
        std::size_t end = text.find_first_of(" \t\n", at);
        if (end == std::string_view::npos) end = text.size();
        if (!out.empty()) out += ' ';
        out += text.substr(at, end - at);
        at = end;
    }
    return out;
}

// The moves begin with a comment ("{...}", ";..."), a numbered move, a NAG ("$10") or a
// variation of the first move ("(1.d4) 1.e4").
bool BeginsMoves(std::string_view line) {
    std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) return false;
    first = line.find_first_not_of("( \t", first);
    if (first == std::string_view::npos) return false;
    const char c = line[first];
    if (c == '{' || c == ';') return true;
    if (c == '$')
        return first + 1 < line.size() && line[first + 1] >= '0' && line[first + 1] <= '9';
    std::size_t end = first;
    while (end < line.size() && line[end] >= '0' && line[end] <= '9')
        ++end;
    return end > first && end < line.size() && line[end] == '.';
}

// Moves, or a NAG or variation without a move before them: more than a
// text of comments.
bool HasAnnotatedMoves(const PgnLine& moves) {
    return std::any_of(moves.begin(), moves.end(),
                       [](const PgnItem& i) { return i.kind != PgnItem::Kind::Comment; });
}

} // namespace

bool GameFileRead::HasMoves() const {
    return HasAnnotatedMoves(moves);
}

std::string WriteGameFile(const GameFileOut& game) {
    std::string out;
    for (const auto& [name, value] : game.tags) {
        std::string line = LabelOf(name) + ':';
        if (!value.empty()) line.resize(std::max(kLabelWidth, line.size() + 1), ' ');
        out += line + value + "\r\n";
    }
    const bool hasMoves = HasAnnotatedMoves(game.moves);
    auto paragraph = [&](const std::string& text) {
        if (!out.empty()) out += "\r\n";
        out += text;
    };
    if (hasMoves) {
        std::vector<std::string> words = MovetextWords(
            game.moves, game.firstPly, {.blankAfterNumber = false, .glyphNags = true});
        words.push_back(game.result.empty() ? std::string("*") : game.result);
        paragraph(FillLines(words, kLineWidth, "\r\n"));
    }
    // The comments of a game without moves are one paragraph, as export
    // reads them back into one comment.
    std::vector<std::string> notes = game.notes;
    if (!hasMoves) {
        std::string comments;
        for (const PgnItem& item : game.moves)
            if (item.kind == PgnItem::Kind::Comment)
                comments += (comments.empty() ? "" : " ") + item.text;
        if (!comments.empty()) notes.push_back(std::move(comments));
    }
    // Without a head, a first line that reads as one stands after an empty line.
    if (out.empty() && !notes.empty()) {
        std::pair<std::string, std::string> tag;
        const std::string& first = notes.front();
        if (ReadHeadLine(base::cp437::ToUtf8(first.substr(0, first.find(' '))), tag)) out = "\r\n";
    }
    for (const std::string& note : notes) {
        std::vector<std::string> words;
        std::size_t start = 0;
        while (start < note.size()) {
            std::size_t end = note.find(' ', start);
            if (end == std::string::npos) end = note.size();
            // A word that would begin the moves stays on the line before.
            std::string word = note.substr(start, end - start);
            if (!word.empty() && !words.empty() && BeginsMoves(word))
                words.back().append(" ").append(word);
            else if (!word.empty())
                words.push_back(std::move(word));
            start = end + 1;
        }
        if (!words.empty()) paragraph(FillLines(words, kLineWidth, "\r\n"));
    }
    return out;
}

GameFileRead ReadGameFile(std::string_view cp437) {
    GameFileRead out;
    const std::vector<std::string> lines = Lines(cp437);
    std::size_t at = 0;
    std::pair<std::string, std::string> tag;
    TagList head;
    while (at < lines.size() && ReadHeadLine(lines[at], tag)) {
        ++at;
        if (tag.first != kOriginalTag) {
            head.push_back(std::move(tag));
            continue;
        }
        // The original of the line before, where it still spells as that.
        const std::optional<std::string> original = UnescapedUtf8(tag.second);
        if (original && !head.empty() &&
            ToCp437Text(*original).text == base::cp437::FromUtf8(head.back().second))
            head.back().second = *original;
    }
    // A head is a paragraph of its own.
    if (at == lines.size() || lines[at].find_first_not_of(" \t") == std::string::npos) {
        out.tags = std::move(head);
    } else {
        at = 0;
    }
    std::size_t movesAt = at;
    while (movesAt < lines.size() && !BeginsMoves(lines[movesAt]))
        ++movesAt;
    std::string before;
    for (std::size_t i = at; i < movesAt; ++i)
        before += lines[i] + '\n';
    std::string rest;
    for (std::size_t i = movesAt; i < lines.size(); ++i)
        rest += lines[i] + '\n';
    std::size_t stopped = 0;
    PgnLine moves;
    std::string result;
    const auto fault =
        ReadMovetext(rest, static_cast<int>(movesAt) + 1, true, moves, result, &stopped);
    const bool anyMove = HasAnnotatedMoves(moves);
    if (fault || !anyMove) {
        if (fault && anyMove) {
            out.fault = fault->message;
            out.faultLine = fault->line;
        }
        out.before = Prose(before + rest);
        return out;
    }
    out.moves = std::move(moves);
    out.result = std::move(result);
    out.before = Prose(before);
    out.after = Prose(std::string_view(rest).substr(std::min(stopped, rest.size())));
    return out;
}

} // namespace kalmora_db
