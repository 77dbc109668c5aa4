// The one layout every opening text keeps, so that a reader finds the same
// things in the same places:
//
//   ========================================================================
//    <the menu's name, its first letter a capital>
//    <the defining moves on one line: "1.e4 e5 2.f4", "1.e4 d6 oder 1...g6">
//   ========================================================================
//
//   Herkunft und Geschichte
//   -----------------------
//   ...
//
// then "Ideen und Pläne", "Hauptvarianten", "Fallen und typische Fehler",
// "Musterpartie" (its first line the game: "A - B, Ort 1900, 1-0", "0-1" or
// "remis") and "Zum Merken", each title underlined with "-" and set off by
// a blank line. A list item's dash stands two blanks in. Prose paragraphs
// are filled: no line but a paragraph's last leaves room for the next
// line's first word within 76 columns.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace text_template {

// The section titles in their order (UTF-8).
const std::vector<std::string>& SectionTitles();

// The first break of the layout, as "line N: ..."; nothing when the text
// keeps it. Both texts are code page 437 bytes.
std::optional<std::string> FirstLayoutProblem(std::string_view text, std::string_view menuName);

// The first line (counting from 1) of a prose paragraph that is not filled
// toward the width; nothing when all are. Headings, rules and lines of
// moves only are not prose; a list item's lines run two columns deeper
// than its dash.
std::optional<int> FirstUnfilledLine(std::string_view text);

} // namespace text_template
