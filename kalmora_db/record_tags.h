// What a record and its game file share with the PGN of a game: the tags
// of the record's fields, the first comment's notes for what the tags
// cannot say, and the first moves the opening is named by.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "kalmora_db/game_file.h"
#include "pgn/move_tree.h"

namespace kalmora_db {

inline constexpr std::string_view kDateNote = "Datum: ";
inline constexpr std::string_view kResultNote = "Ausgang: ";
inline constexpr std::string_view kNoteSeparator = " | ";

// A text field of the record and its tag; the index is into games::kGameFields.
struct TextTag {
    std::string_view tag;
    std::size_t field;
};
inline constexpr std::array<TextTag, 3> kNameTags = {{{"White", 4}, {"Black", 6}, {"Event", 0}}};
inline constexpr TextTag kOpeningTag = {"Opening", 3};

// A rating field: its DWZ tag, and the Elo tag that stands in for it.
struct RatingTag {
    std::string_view dwz;
    std::string_view elo;
    std::size_t field;
};
inline constexpr std::array<RatingTag, 2> kRatingTags = {
    {{"WhiteDWZ", "WhiteElo", 5}, {"BlackDWZ", "BlackElo", 7}}};

// The tags whose first occurrence the record holds (SetUp follows from FEN).
bool IsHeldByRecord(std::string_view tag);

// The record's result for a PGN result: the same text, none for "*".
std::string ResultField(std::string_view pgnResult);

// The first eight moves of the main line as the move input takes them:
// without check and mate marks.
std::vector<std::string> FirstMoves(const PgnLine& german);

const std::string* FindTag(const TagList& tags, std::string_view name);

// A tag's value without the blanks and control characters around it, as
// the record takes it.
std::string Trimmed(std::string_view text);

} // namespace kalmora_db
