// The parts of an opening text that its PGN needs: the heading with the
// menu's name and the defining lines, the sections by title, and the model
// game's players, place, year and result.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalmora_db {

inline constexpr std::string_view kParagraphBreak = "\n\n";

// Lines count from 1; all text is code page 437.
struct TextSection {
    std::string title;
    int firstLine = 0; // the first line after the title's underline
    int lastLine = 0;  // its last line, blank lines included
};

struct ModelGameHead {
    int line = 0;
    std::string white;
    std::string black;
    std::string place;
    std::string year;   // "" when the head gives none
    std::string result; // "1-0", "0-1", "1/2-1/2" or "*"
};

class OpeningText {
  public:
    explicit OpeningText(std::string_view bytes);

    // The line without its line end; "" beyond the text.
    const std::string& Line(int number) const;
    int LineCount() const { return static_cast<int>(lines_.size()); }

    // The name under the top rule, trimmed.
    const std::string& Title() const { return title_; }
    // The heading line's own name ("Ungarische Verteidigung" for
    // " Ungarische Verteidigung: 1.e4 ..."), "" for a line of moves only;
    // nothing when `line` is no line of the heading.
    std::optional<std::string> HeadingName(int line) const;

    // The section that holds `line`, or nothing (the heading).
    const TextSection* SectionAt(int line) const;
    const TextSection* Section(std::string_view title) const;

    std::optional<ModelGameHead> ModelGame() const;

    // The lines from `first` to `last` as flowing text: each trimmed, joined
    // by one blank within a paragraph and by kParagraphBreak between two.
    std::string Prose(int first, int last) const;

  private:
    std::vector<std::string> lines_;
    std::string title_;
    int headingFirst_ = 0; // the lines of moves under the title
    int headingLast_ = -1;
    std::vector<TextSection> sections_;
};

// Blank or holds only blanks.
bool IsBlankLine(std::string_view line);

// The same letters, ASCII letter case aside: names and codes as a person
// types them.
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b);

} // namespace kalmora_db
