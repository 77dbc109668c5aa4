// Names an opening from the first moves of both sides by a fixed decision
// tree, and says under which menu entry its text is found.
#pragma once

#include <string_view>

#include "openings/move_record.h"

namespace openings {

// Both texts are code page 437 and live for the whole run.
// The fields are named as the globals they fill.
// NOLINTBEGIN(readability-identifier-naming)
struct TClassification {
    std::string_view OpeningName; // empty when nothing matched
    std::string_view SeeUnder;
};
// NOLINTEND(readability-identifier-naming)

inline constexpr std::string_view kNotFound = "nicht gefunden";

// Sets the globals OpeningName and SeeUnder and returns the same texts.
// Moves are compared whole and exactly (case counts, nothing is trimmed);
// move 4 Black is never looked at.
TClassification ClassifyOpening(const TMoveRecord& moves);

// Where the text of an opening the classifier names is found ("Lettisches
// Gambit": "Gambit in der Nachhand"); empty for a name it never gives.
std::string_view SeeUnderFor(std::string_view openingName);

} // namespace openings
