// The nine text fields of a game, once: where each stands in the 216-byte
// record, how much it holds and what it is called. The record's encoding,
// its comparison, the sample database's source and the game form all read
// this table; the form keeps its own rectangles beside it.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "games/game_record.h"

namespace games {

struct GameField {
    std::string_view key;   // a unique name for readable formats, code page 437
    std::string_view label; // the form's label text, code page 437
    std::size_t capacity;   // characters
    std::size_t offset;     // of the length byte in the record image
    std::string_view (*get)(const TGameRecord&);
    void (*set)(TGameRecord&, std::string_view); // cuts to the capacity
};

namespace detail {
template <auto Member> std::string_view GetText(const TGameRecord& r) {
    return (r.*Member).View();
}
template <auto Member> void SetText(TGameRecord& r, std::string_view text) {
    (r.*Member).Assign(text);
}
template <auto Member> constexpr std::size_t CapacityOf() {
    return std::remove_reference_t<decltype(TGameRecord{}.*Member)>::kCapacity;
}
template <auto Member>
constexpr GameField Field(std::string_view key, std::string_view label, std::size_t offset) {
    return {key, label, CapacityOf<Member>(), offset, &GetText<Member>, &SetText<Member>};
}
} // namespace detail

inline constexpr std::size_t kGameFieldCount = 9;
// In record order, which is also the order in which the form inserts them.
inline constexpr std::array<GameField, kGameFieldCount> kGameFields = {{
    detail::Field<&TGameRecord::Event>("Veranstaltung", "Veranstaltung: ", 0),
    detail::Field<&TGameRecord::Date>("Datum", "Datum: ", 26),
    detail::Field<&TGameRecord::Result>("Ausgang", "Ausgang: ", 52),
    detail::Field<&TGameRecord::Opening>("Er\x94"
                                         "ffnung",
                                         "Er\x94"
                                         "ffnung: ",
                                         78),
    detail::Field<&TGameRecord::WhiteName>("Name(Wei\xE1)", "Name(Wei\xE1): ", 104),
    detail::Field<&TGameRecord::WhiteRating>("DWZ(Wei\xE1)", "DWZ: ", 130),
    detail::Field<&TGameRecord::BlackName>("Name(Schwarz)", "Name(Schwarz): ", 135),
    detail::Field<&TGameRecord::BlackRating>("DWZ(Schwarz)", "DWZ: ", 161),
    detail::Field<&TGameRecord::GameFile>("Partiedatei", "Partiedatei: ", 166),
}};

// The nine fields fill bytes 0-208 of the record without a gap.
constexpr bool FieldsFollowEachOther() {
    std::size_t at = 0;
    for (const GameField& f : kGameFields) {
        if (f.offset != at) return false;
        at += f.capacity + 1;
    }
    return at == kGameFieldsSize;
}
static_assert(FieldsFollowEachOther());

} // namespace games
