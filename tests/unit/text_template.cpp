#include "text_template.h"

#include "base/cp437.h"
#include "chess/position.h"
#include "shipped_texts.h"

#include <algorithm>
#include <cctype>

namespace text_template {
namespace {

constexpr std::size_t kRuleWidth = 72;

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string_view::npos;
         at = text.find("\r\n", start)) {
        lines.emplace_back(text.substr(start, at - start));
        start = at + 2;
    }
    return lines;
}

bool IsBlank(const std::string& line) {
    return line.find_first_not_of(' ') == std::string::npos;
}

bool IsRuleOf(const std::string& line, char c) {
    return line.size() >= 3 && line.find_first_not_of(c) == std::string::npos;
}

bool IsRule(const std::string& line) {
    return IsRuleOf(line, '-') || IsRuleOf(line, '=');
}

std::size_t IndentOf(const std::string& line) {
    const std::size_t at = line.find_first_not_of(' ');
    return at == std::string::npos ? line.size() : at;
}

std::string FirstWord(const std::string& line) {
    const std::size_t start = IndentOf(line);
    const std::size_t end = line.find(' ', start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string LastWord(const std::string& line) {
    const std::size_t end = line.find_last_not_of(' ');
    if (end == std::string::npos) return "";
    const std::size_t start = line.rfind(' ', end);
    return line.substr(start == std::string::npos ? 0 : start + 1,
                       start == std::string::npos ? end + 1 : end - start);
}

bool StartsWithMoveNumber(const std::string& word) {
    std::size_t digits = 0;
    while (digits < word.size() && std::isdigit(static_cast<unsigned char>(word[digits])))
        ++digits;
    return digits > 0 && digits < word.size() && word[digits] == '.';
}

bool IsResult(const std::string& word) {
    return word == "1-0" || word == "0-1" || word == "1/2-1/2" || word == "\xAB-\xAB";
}

bool IsAnnotation(const std::string& word) {
    return word == "!" || word == "?" || word == "!!" || word == "??" || word == "!?" ||
           word == "?!";
}

// A move number with or without its move ("12.", "12.Sf3", "3...Sf6"), a
// move, an annotation or a result.
bool IsMoveToken(const std::string& word) {
    if (StartsWithMoveNumber(word)) {
        std::size_t at = word.find('.');
        while (at < word.size() && word[at] == '.')
            ++at;
        return at == word.size() || chess::ParseGermanMove(word.substr(at)).has_value();
    }
    return chess::ParseGermanMove(word).has_value() || IsResult(word) || IsAnnotation(word);
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
        const std::size_t end = line.find(' ', at);
        words.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end;
    }
    return words;
}

// A line of moves only; one of them carries its number unless the line
// goes on from another line of moves.
bool IsMoveLine(const std::string& line, bool afterMoves) {
    const std::vector<std::string> words = Words(line);
    bool numbered = false;
    for (const std::string& word : words) {
        if (!IsMoveToken(word)) return false;
        numbered = numbered || StartsWithMoveNumber(word);
    }
    return !words.empty() && (numbered || afterMoves);
}

// "White - Black, Place 1900, 1-0": the players before the last two
// commas, one " - " between them, the place ending in its year, and the
// result as "1-0", "0-1" or "remis", with nothing after it.
bool IsGameHeading(const std::string& line) {
    const std::size_t last = line.rfind(", ");
    if (last == std::string::npos || last == 0) return false;
    const std::size_t middle = line.rfind(", ", last - 1);
    if (middle == std::string::npos) return false;
    const std::string players = line.substr(0, middle);
    const std::string place = line.substr(middle + 2, last - middle - 2);
    const std::string result = line.substr(last + 2);
    const std::size_t dash = players.find(" - ");
    const bool oneDash =
        dash != std::string::npos && players.find(" - ", dash + 1) == std::string::npos;
    const bool year = place.size() > 5 && place[place.size() - 5] == ' ' &&
                      std::all_of(place.end() - 4, place.end(), [](char c) {
                          return std::isdigit(static_cast<unsigned char>(c));
                      });
    return oneDash && dash > 0 && dash + 3 < players.size() && year &&
           (result == "1-0" || result == "0-1" || result == "remis");
}

bool IsGameHeadingEnd(const std::string& word) {
    return word == "1-0" || word == "0-1" || word == "remis";
}

enum class Kind { kBlank, kRule, kTitle, kMoves, kItem, kProse };

std::vector<Kind> Kinds(const std::vector<std::string>& lines) {
    std::vector<Kind> kinds;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        Kind kind = Kind::kProse;
        if (IsBlank(line))
            kind = Kind::kBlank;
        else if (IsRule(line))
            kind = Kind::kRule;
        // The tests' order decides a line's kind, so the two ways to a title
        // stand apart.
        else if (i + 1 < lines.size() && IsRule(lines[i + 1]))
            kind = Kind::kTitle; // NOLINT(bugprone-branch-clone)
        else if (IsMoveLine(line, !kinds.empty() && kinds.back() == Kind::kMoves))
            kind = Kind::kMoves;
        else if (line.compare(IndentOf(line), 2, "- ") == 0)
            kind = Kind::kItem;
        else if (IsGameHeadingEnd(LastWord(line)))
            kind = Kind::kTitle;
        kinds.push_back(kind);
    }
    // The lines inside the heading box are its title and moves.
    if (!lines.empty() && IsRule(lines[0])) {
        for (std::size_t i = 1; i < lines.size() && !IsRule(lines[i]); ++i)
            kinds[i] = Kind::kTitle;
    }
    return kinds;
}

std::string AtLine(std::size_t index, const std::string& what) {
    return "line " + std::to_string(index + 1) + ": " + what;
}

} // namespace

const std::vector<std::string>& SectionTitles() {
    static const std::vector<std::string> titles = {
        "Herkunft und Geschichte",    "Ideen und Pl\xC3\xA4ne", "Hauptvarianten",
        "Fallen und typische Fehler", "Musterpartie",           "Zum Merken"};
    return titles;
}

std::optional<std::string> FirstLayoutProblem(std::string_view text, std::string_view menuName) {
    const std::vector<std::string> lines = SplitLines(text);
    const std::string box(kRuleWidth, '=');
    if (lines.empty() || lines[0] != box) return AtLine(0, "the heading box does not open");
    // The menu's name begins with a capital here, as a title does.
    std::string heading(menuName);
    if (!heading.empty())
        heading[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(heading[0])));
    if (lines.size() < 2 || lines[1] != " " + heading)
        return AtLine(1, "the heading does not name the menu entry");
    // One line of moves: the defining ones, alternatives joined by "oder".
    if (lines.size() < 3 || lines[2].size() < 2 || lines[2][0] != ' ' ||
        lines[2].compare(1, 2, "1.") != 0)
        return AtLine(2, "the heading gives no moves from move 1");
    for (const std::string& word : Words(lines[2]))
        if (word != "oder" && !IsMoveToken(word))
            return AtLine(2, "the heading's line of moves holds \"" + word + "\"");
    const std::size_t i = 3;
    if (i >= lines.size() || lines[i] != box)
        return AtLine(i, "the heading box does not close under its one line of moves");
    if (i + 1 >= lines.size() || !IsBlank(lines[i + 1]))
        return AtLine(i + 1, "no blank line after the heading");

    std::size_t section = 0;
    std::size_t variantsBegin = 0;
    std::size_t variantsEnd = lines.size();
    std::size_t trapsBegin = 0;
    std::size_t trapsEnd = lines.size();
    std::size_t rememberBegin = 0;
    for (std::size_t at = i + 1; at + 1 < lines.size(); ++at) {
        if (!IsRuleOf(lines[at + 1], '-') || IsBlank(lines[at])) continue;
        const std::string title = base::cp437::ToUtf8(lines[at]);
        const auto& titles = SectionTitles();
        if (section >= titles.size() || title != titles[section])
            return AtLine(at, "section \"" + title + "\" where \"" +
                                  (section < titles.size() ? titles[section] : "no section") +
                                  "\" belongs");
        if (lines[at + 1].size() != lines[at].size())
            return AtLine(at + 1, "the underline is not as long as the title");
        if (!IsBlank(lines[at - 1])) return AtLine(at - 1, "no blank line before a section");
        if (at + 2 >= lines.size() || IsBlank(lines[at + 2]))
            return AtLine(at + 2, "a section that does not start under its title");
        if (title == "Musterpartie" && !IsGameHeading(lines[at + 2]))
            return AtLine(at + 2, "the model game is not named as \"A - B, Ort 1900, 1-0\"");
        if (title == "Hauptvarianten") variantsBegin = at + 2;
        if (title == "Fallen und typische Fehler") trapsBegin = at + 2;
        if (title == "Zum Merken") rememberBegin = at + 2;
        if (trapsBegin != 0 && trapsEnd == lines.size() && at > trapsBegin) trapsEnd = at - 1;
        if (variantsBegin != 0 && variantsEnd == lines.size() && at > variantsBegin)
            variantsEnd = at;
        ++section;
    }
    if (section < SectionTitles().size())
        return "the section \"" + SectionTitles()[section] + "\" is missing";
    // Every list, in every section, sets its dashes two blanks in.
    for (std::size_t at = i + 1; at < lines.size(); ++at) {
        const std::string& line = lines[at];
        if (!IsRule(line) && line.compare(IndentOf(line), 2, "- ") == 0 && IndentOf(line) != 2)
            return AtLine(at, "a list item not indented by two blanks");
    }
    // A variation's title, its moves and their comment stand together.
    for (std::size_t at = variantsBegin; at < variantsEnd; ++at) {
        const std::string& line = lines[at];
        const bool variation =
            line.size() > 3 && line[0] >= 'A' && line[0] <= 'Z' && line[1] == ')' && line[2] == ' ';
        if (variation && (at + 1 >= variantsEnd || IsBlank(lines[at + 1])))
            return AtLine(at + 1, "a blank line under a variation's title");
        if (line.rfind("   Bewertung:", 0) == 0)
            return AtLine(at, "a comment set off with \"Bewertung:\"");
        if (!IsBlank(line) && IndentOf(line) == 0 && !variation)
            return AtLine(at, "a line among the variations that is no lettered variation");
    }
    // Traps in prose: a paragraph at the left edge leads to a trap's moves,
    // set off by blank lines three columns in, and the comment on them
    // stands at the same depth; no lists, no sub-headings.
    for (std::size_t at = trapsBegin; at < trapsEnd; ++at) {
        const std::string& line = lines[at];
        if (IsBlank(line)) continue;
        const std::size_t indent = IndentOf(line);
        const bool moves = indent == 3 && IsMoveLine(line, false);
        if (line.compare(indent, 2, "- ") == 0)
            return AtLine(at, "a list among the traps; they are told in prose");
        if (indent != 0 && indent != 3 && indent != 6)
            return AtLine(at, "a trap's line at another depth than 0, 3 or 6");
        if (moves && !IsBlank(lines[at - 1]))
            return AtLine(at, "a trap's moves not set off by a blank line");
        if (indent == 0 && at + 1 < trapsEnd && !IsBlank(lines[at + 1]) &&
            IndentOf(lines[at + 1]) != 0)
            return AtLine(at, "a heading among the traps; they are told in prose");
    }
    // What to remember is a list, and nothing else.
    for (std::size_t at = rememberBegin; rememberBegin != 0 && at < lines.size(); ++at) {
        const std::string& line = lines[at];
        if (!IsBlank(line) && line.rfind("  - ", 0) != 0 && IndentOf(line) != 4)
            return AtLine(at, "\"Zum Merken\" holds more than its list");
    }
    return std::nullopt;
}

std::optional<int> FirstUnfilledLine(std::string_view text) {
    const std::vector<std::string> lines = SplitLines(text);
    const std::vector<Kind> kinds = Kinds(lines);
    for (std::size_t i = 0; i < lines.size();) {
        if (kinds[i] != Kind::kProse && kinds[i] != Kind::kItem) {
            ++i;
            continue;
        }
        // A list item's own lines run two columns deeper than its dash.
        const std::size_t body = IndentOf(lines[i]) + (kinds[i] == Kind::kItem ? 2 : 0);
        std::size_t next = i + 1;
        for (; next < lines.size() && kinds[next] == Kind::kProse && IndentOf(lines[next]) == body;
             ++next) {
            const std::size_t room = lines[next - 1].size() + 1 + FirstWord(lines[next]).size();
            if (room <= shipped_texts::kMaxLineLength) return static_cast<int>(next);
        }
        i = next;
    }
    return std::nullopt;
}

} // namespace text_template
