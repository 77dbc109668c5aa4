/*
 * Turns a move tree and its tags into PGN text in two stages: the tree becomes a flat list of
 * words, and the words are then filled into lines. WordWriter walks the tree, calling itself for a
 * variation, and may still lengthen the word it stored last, by a glyph, a closing mark or a
 * bracketed word of a comment. FillLines breaks only between words, so whatever must stay together
 * has to be one word by then. WritePgn puts the tag pairs in front, the roster first and the
 * others sorted by name.
 */
#include "pgn/pgn_writer.h"

#include <algorithm>
#include <array>

namespace kalmora_db {
namespace {

constexpr std::size_t kLineWidth = 79;

constexpr std::array<std::string_view, 7> kRoster = {"Event", "Site",  "Date",  "Round",
                                                     "White", "Black", "Result"};

// A quote or backslash gets a backslash before it, so that neither ends the value early; a line
// break becomes a blank, which keeps the tag pair on one line.
std::string Escaped(std::string_view value) {
    std::string out;
    for (char c : value) {
        if (c == '"' || c == '\\') out += '\\';
        out += c == '\n' || c == '\r' ? ' ' : c;
    }
    return out;
}

// The digit is the index into the table: "$5" gives "!?". Anything but "$1" to "$6", such as "$10"
// with its three characters, gives an empty view, and the caller then writes the NAG as it stands.
std::string_view GlyphOf(std::string_view nag) {
    static constexpr std::array<std::string_view, 7> kGlyphs = {"",   "!",  "?", "!!",
                                                                "??", "!?", "?!"};
    if (nag.size() != 2 || nag[0] != '$' || nag[1] < '1' || nag[1] > '6') return {};
    return kGlyphs[static_cast<std::size_t>(nag[1] - '0')];
}

} // namespace

bool IsLineComment(std::string_view word) {
    const std::size_t first = word.find_first_not_of('(');
    return first != std::string_view::npos && word[first] == ';';
}

namespace {

class WordWriter {
  public:
    WordWriter(const MovetextStyle& style, std::vector<std::string>& out)
        : style_(style), out_(out) {}

    // `ply` is a copy, so a variation counts on its own and leaves the count of the line around it
    // alone. Even plies are White's: ply 22 gives "12.", ply 23 gives "12..." and that only while
    // a number is due.
    void Line(const PgnLine& moves, int ply) {
        bool numberDue = true;  // a Black move names its number after a break
        bool moved = false;     // the line has a move that a variation replaces
        bool afterMove = false; // a glyph may be glued to the word before
        for (const PgnItem& item : moves) {
            // Holds only for the item right after a move, so a second NAG in a row is not glued
            // but stands as a word of its own.
            const bool glue = afterMove;
            afterMove = false;
            switch (item.kind) {
            case PgnItem::Kind::Move: {
                std::string word;
                const int number = ply / 2 + 1;
                if (ply % 2 == 0)
                    word = std::to_string(number) + ".";
                else if (numberDue)
                    word = std::to_string(number) + "...";
                // As its own word the number also takes any waiting "(", and a line may break
                // between it and the move.
                if (!word.empty() && style_.blankAfterNumber) {
                    Add(std::move(word));
                    word.clear();
                }
                Add(word + item.text);
                ++ply;
                moved = true;
                afterMove = true;
                numberDue = false;
                break;
            }
            case PgnItem::Kind::Nag: {
                const std::string_view glyph = style_.glyphNags ? GlyphOf(item.text) : "";
                if (!glyph.empty() && glue)
                    out_.back() += glyph;
                else
                    Add(item.text);
                break;
            }
            case PgnItem::Kind::Comment:
                Comment(item.text);
                numberDue = true;
                break;
            case PgnItem::Kind::Variation: {
                ++opening_;
                // A variation replaces the move just written, so it starts one ply back: after "1.
                // e4 e5" the ply is 2, and the variation starts at ply 1 as "(1...". With no move
                // before it there is nothing to step back over.
                Line(item.variation, moved ? ply - 1 : ply);
                // Add clears the count, so a count still above zero means that the variation
                // produced no word. Its own "(" is taken back and written as "()", while those of
                // outer variations stay and go in front of it.
                if (opening_ > 0) {
                    --opening_;
                    Add("()"); // an empty variation
                } else if (IsLineComment(out_.back())) {
                    // Glued to a ";" comment the parenthesis would be part of the comment; as a
                    // separate word it lands on the next line.
                    Add(")");
                } else {
                    out_.back() += ')';
                }
                numberDue = true;
                break;
            }
            }
        }
    }

  private:
    void Add(std::string word) {
        word.insert(0, static_cast<std::size_t>(opening_), '(');
        opening_ = 0;
        out_.push_back(std::move(word));
    }

    // Splits the text at blanks so that a long comment can run over several lines; runs of blanks
    // shrink to one. The braces are glued to the first and last word.
    void Comment(std::string_view text) {
        std::string words;
        for (char c : text)
            words += c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
        // A comment with a '}' cannot stand in braces: it runs to the line's end.
        if (words.find('}') != std::string::npos) {
            const std::size_t first = words.find_first_not_of(' ');
            std::string line(1, ';'); // not ";" + ...: GCC 12 warns falsely (-Wrestrict)
            line += words.substr(first, words.find_last_not_of(' ') + 1 - first);
            Add(std::move(line));
            return;
        }
        std::size_t start = 0;
        bool first = true;
        for (;;) {
            start = words.find_first_not_of(' ', start);
            if (start == std::string::npos) break;
            std::size_t end = words.find(' ', start);
            if (end == std::string::npos) end = words.size();
            // Appended, not joined with "+": GCC 12 warns falsely (-Wrestrict)
            // on a literal joined to a temporary string.
            std::string word = first ? "{" : "";
            word.append(words, start, end - start);
            // A line of the comment that began with "[" could read as a
            // tag pair: such a word stays on the line of the word before.
            if (!first && word.front() == '[')
                out_.back().append(" ").append(word);
            else
                Add(std::move(word));
            first = false;
            start = end;
        }
        // No word was found, as the text is empty or all blanks, so there is no last word to
        // close.
        if (first)
            Add("{}");
        else
            out_.back() += '}';
    }

    const MovetextStyle& style_;
    std::vector<std::string>& out_;
    int opening_ = 0; // the "(" of variations that wait for their first word
};

} // namespace

std::vector<std::string> MovetextWords(const PgnLine& moves, int firstPly,
                                       const MovetextStyle& style) {
    std::vector<std::string> words;
    WordWriter(style, words).Line(moves, firstPly);
    return words;
}

std::string FillLines(const std::vector<std::string>& words, std::size_t width,
                      std::string_view lineEnd) {
    std::string text, line;
    for (const std::string& word : words) {
        // The 1 is the blank between words: at width 79 a line of 75 takes a word of 3, but one of
        // 4 would make 80 and starts a new line. An empty line takes a word of any length.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            text += line;
            text += lineEnd;
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
        // The line is closed at once, since a word after the comment would be read as part of it.
        if (IsLineComment(word)) {
            text += line;
            text += lineEnd;
            line.clear();
        }
    }
    if (!line.empty()) {
        text += line;
        text += lineEnd;
    }
    return text;
}

std::string WriteMovetext(const PgnLine& moves, std::string_view result, int firstPly) {
    std::vector<std::string> words = MovetextWords(moves, firstPly);
    words.emplace_back(result.empty() ? "*" : result);
    return FillLines(words, kLineWidth);
}

std::string WritePgn(const PgnOut& game) {
    std::string out;
    auto tag = [&](std::string_view name, std::string_view value) {
        out += '[';
        out += name;
        out += " \"";
        out += Escaped(value);
        out += "\"]\n";
    };
    using Tag = std::pair<std::string, std::string>;
    // Holds the addresses of the tags already written, not their names, so that a second tag of
    // the same name is still found among the others.
    std::vector<const Tag*> roster;
    for (const std::string_view name : kRoster) {
        const auto it = std::find_if(game.tags.begin(), game.tags.end(),
                                     [&](const auto& t) { return t.first == name; });
        if (it != game.tags.end()) {
            tag(name, it->second);
            roster.push_back(&*it);
        } else if (name == "Result") {
            tag(name, game.result.empty() ? "*" : game.result);
        } else {
            tag(name, name == "Date" ? "????.??.??" : "?");
        }
    }
    // Every other tag, a second one of a roster name among them.
    std::vector<const Tag*> others;
    for (const Tag& t : game.tags)
        if (std::find(roster.begin(), roster.end(), &t) == roster.end()) others.push_back(&t);
    // Stable, so tags of equal name keep the order they have in the game.
    std::stable_sort(others.begin(), others.end(),
                     [](const auto* a, const auto* b) { return a->first < b->first; });
    for (const auto* t : others)
        tag(t->first, t->second);
    out += '\n';
    out += WriteMovetext(game.moves, game.result, game.firstPly);
    out += '\n';
    return out;
}

} // namespace kalmora_db
