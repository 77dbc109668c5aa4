#include "kalmora_db/openings_text.h"

#include <algorithm>

#include "kalmora_db/text_lines.h"

namespace kalmora_db {
namespace {

std::string_view Trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool IsRule(std::string_view line, char c) {
    return line.size() >= 3 && line.find_first_not_of(c) == std::string_view::npos;
}

std::string ResultOf(std::string_view text) {
    if (text == "1-0" || text == "0-1") return std::string(text);
    if (text == "remis" || text == "\xAB-\xAB" || text == "1/2-1/2") return "1/2-1/2";
    return "*";
}

} // namespace

bool IsBlankLine(std::string_view line) {
    return line.find_first_not_of(' ') == std::string_view::npos;
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

OpeningText::OpeningText(std::string_view bytes) {
    for (const std::string_view line : TextLines(bytes))
        lines_.emplace_back(line);
    // The heading: a rule of '=', the title, the defining lines, a rule.
    if (!lines_.empty() && IsRule(lines_[0], '=') && lines_.size() > 1) {
        title_ = std::string(Trimmed(lines_[1]));
        headingFirst_ = 3;
        int n = 3;
        while (n <= LineCount() && !IsRule(Line(n), '=') && !IsBlankLine(Line(n)))
            ++n;
        headingLast_ = n - 1;
    }
    // A section: a title over a rule of '-' just as long.
    for (int n = 1; n < LineCount(); ++n) {
        const std::string& title = Line(n);
        const std::string& rule = Line(n + 1);
        if (IsBlankLine(title) || !IsRule(rule, '-') || rule.size() != title.size()) continue;
        if (!sections_.empty()) sections_.back().lastLine = n - 1;
        sections_.push_back({title, n + 2, LineCount()});
    }
}

const std::string& OpeningText::Line(int number) const {
    static const std::string kNone;
    if (number < 1 || number > LineCount()) return kNone;
    return lines_[static_cast<std::size_t>(number - 1)];
}

std::optional<std::string> OpeningText::HeadingName(int line) const {
    if (line < headingFirst_ || line > headingLast_) return std::nullopt;
    const std::string_view text = Trimmed(Line(line));
    const std::size_t colon = text.find(": ");
    if (colon == std::string_view::npos || (!text.empty() && text[0] >= '0' && text[0] <= '9'))
        return std::string();
    return std::string(text.substr(0, colon));
}

const TextSection* OpeningText::SectionAt(int line) const {
    for (const TextSection& s : sections_)
        if (line >= s.firstLine - 2 && line <= s.lastLine) return &s;
    return nullptr;
}

const TextSection* OpeningText::Section(std::string_view title) const {
    for (const TextSection& s : sections_)
        if (s.title == title) return &s;
    return nullptr;
}

// "White - Black, Place Year, Result" on the section's first line.
std::optional<ModelGameHead> OpeningText::ModelGame() const {
    const TextSection* section = Section("Musterpartie");
    if (!section) return std::nullopt;
    int n = section->firstLine;
    while (n <= section->lastLine && IsBlankLine(Line(n)))
        ++n;
    const std::string_view head = Trimmed(Line(n));
    const std::size_t dash = head.find(" - ");
    const std::size_t lastComma = head.rfind(", ");
    if (dash == std::string_view::npos || lastComma == std::string_view::npos || lastComma < dash)
        return std::nullopt;
    ModelGameHead game;
    game.line = n;
    game.white = std::string(head.substr(0, dash));
    game.result = ResultOf(head.substr(lastComma + 2));
    std::string_view rest = head.substr(dash + 3, lastComma - dash - 3);
    const std::size_t comma = rest.rfind(", ");
    if (comma == std::string_view::npos) {
        game.black = std::string(rest);
        return game;
    }
    game.black = std::string(rest.substr(0, comma));
    std::string_view place = rest.substr(comma + 2);
    const std::size_t blank = place.rfind(' ');
    const std::string_view year = blank == std::string_view::npos ? place : place.substr(blank + 1);
    if (year.size() == 4 &&
        std::all_of(year.begin(), year.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        game.year = std::string(year);
        place = blank == std::string_view::npos ? std::string_view() : place.substr(0, blank);
    }
    game.place = std::string(place);
    return game;
}

std::string OpeningText::Prose(int first, int last) const {
    std::string out;
    bool gap = false;
    for (int n = first; n <= last; ++n) {
        const std::string_view line = Trimmed(Line(n));
        if (line.empty()) {
            gap = true;
            continue;
        }
        if (!out.empty()) out += gap ? kParagraphBreak : " ";
        out += line;
        gap = false;
    }
    return out;
}

} // namespace kalmora_db
