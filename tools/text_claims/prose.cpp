#include "tools/text_claims/prose.h"

#include "base/cp437.h"

#include <algorithm>
#include <cctype>

namespace text_claims {
namespace {

struct Line {
    std::string_view text;
    std::size_t offset = 0;
    int number = 0; // counting from 1
};

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t start = 0;
    int number = 1;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back({line, start, number++});
        start = end + 1;
    }
    return lines;
}

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(' ') == std::string_view::npos;
}

bool IsRule(std::string_view line) {
    return !IsBlank(line) && line.find_first_not_of("-= ") == std::string_view::npos;
}

// "B) Sf6 mit Abtausch auf d4"
bool IsVariationTitle(std::string_view line) {
    return line.size() > 3 && std::isupper(static_cast<unsigned char>(line[0])) && line[1] == ')' &&
           line[2] == ' ';
}

enum class Kind { Blank, Rule, SectionTitle, Title, Moves, Prose };

struct Block {
    Kind kind = Kind::Prose;
    std::size_t begin = 0; // byte range in the text
    std::size_t end = 0;
    int firstLine = 0;
    std::string section;
    bool afterBlank = false; // a blank line stands between it and the block before
};

std::string TrimmedLeft(std::string_view s) {
    const std::size_t first = s.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(s.substr(first));
}

// Takes brackets, quotes and punctuation off a token.
std::string_view Bare(std::string_view token) {
    while (!token.empty() &&
           std::string_view("([\"'").find(token.front()) != std::string_view::npos)
        token.remove_prefix(1);
    while (!token.empty() &&
           std::string_view(")]\"',;:.!?").find(token.back()) != std::string_view::npos)
        token.remove_suffix(1);
    return token;
}

bool IsNumberWithDot(std::string_view token) {
    const std::size_t digits = token.find_first_not_of("0123456789");
    return digits != 0 && digits != std::string_view::npos &&
           token.find_first_not_of('.', digits) == std::string_view::npos;
}

} // namespace

chess::Position MoveInText::After() const {
    chess::Position after = before;
    after.Apply(move);
    return after;
}

char MoveInText::Kind() const {
    const char piece = before.PieceAt(move.from);
    return static_cast<char>(std::toupper(static_cast<unsigned char>(piece)));
}

std::vector<Sentence> ReadProse(std::string_view text, const chess::MoveTextReport& report) {
    std::vector<MoveInText> moves;
    for (const chess::PlayedSequence& s : report.sequences) {
        chess::Position position =
            chess::PositionAfter(s.path, static_cast<std::size_t>(s.startPly));
        for (const chess::PlayedMove& m : s.played) {
            moves.push_back({m.offset, m.line, m.written, position, m.move});
            position.Apply(m.move);
        }
    }
    std::sort(moves.begin(), moves.end(),
              [](const MoveInText& a, const MoveInText& b) { return a.offset < b.offset; });
    auto movesIn = [&](std::size_t begin, std::size_t end) {
        std::vector<MoveInText> out;
        for (const MoveInText& m : moves)
            if (m.offset >= begin && m.offset < end) out.push_back(m);
        return out;
    };

    // The lines in blocks of one kind.
    const std::vector<Line> lines = SplitLines(text);
    std::vector<Block> blocks;
    std::string section;
    bool blankBefore = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const std::string trimmed = TrimmedLeft(line.text);
        Kind kind = Kind::Prose;
        if (IsBlank(line.text)) {
            blankBefore = true;
            continue;
        }
        if (IsRule(line.text)) {
            kind = Kind::Rule;
        } else if (i + 1 < lines.size() && IsRule(lines[i + 1].text) &&
                   lines[i + 1].text.front() == '-') {
            kind = Kind::SectionTitle;
            section = base::cp437::ToUtf8(line.text);
        } else if (IsVariationTitle(line.text)) {
            kind = Kind::Title;
        } else if (const std::size_t first = line.offset + line.text.find_first_not_of(' ');
                   std::any_of(moves.begin(), moves.end(),
                               [&](const MoveInText& m) { return m.offset == first; }) ||
                   (std::isdigit(static_cast<unsigned char>(trimmed[0])) &&
                    !movesIn(line.offset, line.offset + line.text.size()).empty())) {
            // A line of moves starts with a move or its number; its
            // continuation lines start with a move.
            kind = Kind::Moves;
        }
        const std::size_t end = line.offset + line.text.size();
        if (!blocks.empty() && !blankBefore && blocks.back().kind == kind &&
            (kind == Kind::Moves || kind == Kind::Prose)) {
            blocks.back().end = end;
        } else {
            blocks.push_back({kind, line.offset, end, line.number, section, blankBefore});
        }
        blankBefore = false;
    }

    std::vector<Sentence> sentences;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const Block& block = blocks[b];
        if (block.kind != Kind::Prose && block.kind != Kind::Title) continue;
        std::vector<MoveInText> scope;
        const bool modelGame = block.section.rfind("Musterpartie", 0) == 0;
        if (modelGame) {
            for (std::size_t k = 0; k < blocks.size(); ++k)
                if (blocks[k].kind == Kind::Moves && blocks[k].section == block.section) {
                    scope = movesIn(blocks[k].begin, blocks[k].end);
                    break;
                }
        } else if (block.kind == Kind::Prose && b > 0 && blocks[b - 1].kind == Kind::Moves) {
            scope = movesIn(blocks[b - 1].begin, blocks[b - 1].end);
        }
        const std::string_view body = text.substr(block.begin, block.end - block.begin);
        const std::size_t lastMark = body.find_last_not_of(" \r\n");
        const bool leadsIn = lastMark != std::string_view::npos && body[lastMark] == ':';
        if (!modelGame && (block.kind == Kind::Title || leadsIn) && b + 1 < blocks.size() &&
            blocks[b + 1].kind == Kind::Moves) {
            const auto next = movesIn(blocks[b + 1].begin, blocks[b + 1].end);
            scope.insert(scope.end(), next.begin(), next.end());
        }
        const auto own = movesIn(block.begin, block.end);
        scope.insert(scope.end(), own.begin(), own.end());
        std::sort(scope.begin(), scope.end(),
                  [](const MoveInText& x, const MoveInText& y) { return x.offset < y.offset; });

        // The block's words, in sentences.
        Sentence current;
        auto flush = [&] {
            if (!current.words.empty()) {
                current.section = block.section;
                current.isHeading = block.kind == Kind::Title;
                current.moves = scope;
                // Prose on the model game without a move of its own may
                // speak of any moment of the game.
                current.wholeGame = modelGame && !scope.empty() &&
                                    std::none_of(current.words.begin(), current.words.end(),
                                                 [](const Word& w) { return w.isMove; });
                sentences.push_back(std::move(current));
            }
            current = Sentence{};
        };
        int lineNumber = block.firstLine;
        std::size_t i = block.begin;
        while (i < block.end) {
            const char c = text[i];
            if (c == '\n') ++lineNumber;
            if (c == ' ' || c == '\r' || c == '\n') {
                ++i;
                continue;
            }
            const std::size_t start = i;
            while (i < block.end && text[i] != ' ' && text[i] != '\r' && text[i] != '\n')
                ++i;
            const std::string_view raw = text.substr(start, i - start);
            Word word{base::cp437::ToUtf8(Bare(raw)), start, lineNumber, false};
            word.isMove = std::any_of(moves.begin(), moves.end(),
                                      [&](const MoveInText& m) { return m.offset == start; });
            const char last = raw.back();
            bool ends = std::string_view(".!?;:").find(last) != std::string_view::npos;
            if (word.isMove || (last == ':' && chess::ParseGermanMove(Bare(raw)).has_value()))
                ends = last == '.' || last == ';';
            if (IsNumberWithDot(raw)) ends = false;
            current.words.push_back(std::move(word));
            if (ends) flush();
        }
        flush();
    }
    return sentences;
}

bool PositionAt(const Sentence& sentence, std::size_t offset, chess::Position& position) {
    if (sentence.moves.empty()) return false;
    const MoveInText* last = &sentence.moves.back();
    for (const MoveInText& m : sentence.moves)
        if (m.offset < offset) last = &m;
    position = last->After();
    return true;
}

std::vector<std::size_t> PointsAt(const Sentence& sentence, std::size_t offset) {
    std::vector<std::size_t> points;
    if (sentence.moves.empty()) return points;
    if (sentence.wholeGame) {
        for (std::size_t i = 0; i < sentence.moves.size(); ++i)
            points.push_back(i);
        return points;
    }
    std::size_t last = sentence.moves.size() - 1;
    for (std::size_t i = 0; i < sentence.moves.size(); ++i)
        if (sentence.moves[i].offset < offset) last = i;
    points.push_back(last);
    return points;
}

bool PositionAtEnd(const Sentence& sentence, chess::Position& position) {
    if (sentence.moves.empty()) return false;
    position = sentence.moves.back().After();
    return true;
}

const MoveInText* MoveAtWord(const Sentence& sentence, const Word& word) {
    for (const MoveInText& m : sentence.moves)
        if (m.offset == word.offset) return &m;
    return nullptr;
}

} // namespace text_claims
