// The nine text fields of a game, once: where each stands in the 216-byte
// record, how much it holds, and how the game form shows it. The record's
// encoding, its comparison, the sample database's source and the game form
// all read this table.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "games/game_record.h"
#include "ui/core/geometry.h"

namespace games {

struct GameField {
    std::string_view key;   // a unique name for readable formats, code page 437
    std::string_view label; // the form's label text, code page 437
    std::size_t capacity;   // characters
    std::size_t offset;     // of the length byte in the record image
    ui::TRect line;         // the form's input line, relative to the form
    ui::TRect labelBounds;  // its label, the row above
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
constexpr GameField Field(std::string_view key, std::string_view label, std::size_t offset,
                          ui::TRect line) {
    return {key,
            label,
            CapacityOf<Member>(),
            offset,
            line,
            ui::TRect(line.a.x, line.a.y - 1, line.b.x, line.a.y),
            &GetText<Member>,
            &SetText<Member>};
}
} // namespace detail

// In record order, which is also the order in which the form inserts them.
inline constexpr std::array<GameField, 9> kGameFields = {{
    detail::Field<&TGameRecord::Event>("Veranstaltung", "Veranstaltung: ", 0, {14, 2, 35, 3}),
    detail::Field<&TGameRecord::Date>("Datum", "Datum: ", 26, {14, 5, 35, 6}),
    detail::Field<&TGameRecord::Result>("Ausgang", "Ausgang: ", 52, {14, 8, 35, 9}),
    detail::Field<&TGameRecord::Opening>("Er\x94"
                                         "ffnung",
                                         "Er\x94"
                                         "ffnung: ",
                                         78, {14, 11, 35, 12}),
    detail::Field<&TGameRecord::WhiteName>("Name(Wei\xE1)", "Name(Wei\xE1): ", 104, {40, 2, 61, 3}),
    detail::Field<&TGameRecord::WhiteRating>("DWZ(Wei\xE1)", "DWZ: ", 130, {40, 5, 46, 6}),
    detail::Field<&TGameRecord::BlackName>("Name(Schwarz)", "Name(Schwarz): ", 135, {40, 8, 61, 9}),
    detail::Field<&TGameRecord::BlackRating>("DWZ(Schwarz)", "DWZ: ", 161, {40, 11, 46, 12}),
    detail::Field<&TGameRecord::GameFile>("Partiedatei", "Partiedatei: ", 166, {28, 14, 49, 15}),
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
