// One game of the database: nine text fields, a position number and the
// link to the following game. The same 216 bytes are the unit of the
// database file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/pstring.h"

namespace games {

inline constexpr std::size_t kGameRecordSize = 216;
// Where the record's 16-bit little-endian position number stands.
inline constexpr std::size_t kGameNumberOffset = 210;

// The longest texts the record's fields hold.
inline constexpr std::size_t kGameTextLength = 25;
inline constexpr std::size_t kRatingLength = 4;
inline constexpr std::size_t kGameFileLength = 42;

// The fields keep the names the program has always given them.
// NOLINTBEGIN(readability-identifier-naming)
struct TGameRecord {
    base::PString<kGameTextLength> Event;
    base::PString<kGameTextLength> Date;
    base::PString<kGameTextLength> Result;
    base::PString<kGameTextLength> Opening;
    base::PString<kGameTextLength> WhiteName;
    base::PString<kRatingLength> WhiteRating;
    base::PString<kGameTextLength> BlackName;
    base::PString<kRatingLength> BlackRating;
    base::PString<kGameFileLength> GameFile;
    // Kept with the record, never interpreted; a file gets zero here.
    std::uint8_t Reserved = 0;
    // The record's position in its list, counting from 1.
    std::int16_t Number = 0;
    // The following record in memory; the list owns the records.
    TGameRecord* Next = nullptr;
};
// NOLINTEND(readability-identifier-naming)

// The nine text fields are equal (what the forms and the search compare).
bool SameTextFields(const TGameRecord& a, const TGameRecord& b);

// The nine text fields as the first 209 bytes of the image (the game form's
// data): each field's length byte, then its characters, zeros behind them.
// Reading cuts an over-long length byte to the field's capacity.
inline constexpr std::size_t kGameFieldsSize = 209;
void WriteGameFields(const TGameRecord& record, std::span<std::uint8_t, kGameFieldsSize> out);
void ReadGameFields(std::span<const std::uint8_t, kGameFieldsSize> in, TGameRecord& record);

// The 216-byte image. Bytes behind each string's length, the reserved byte
// and the four link bytes are written as zero; a reader ignores the last
// two and cuts an over-long length byte to its field's capacity.
std::array<std::uint8_t, kGameRecordSize> EncodeGameRecord(const TGameRecord& record);
TGameRecord DecodeGameRecord(std::span<const std::uint8_t, kGameRecordSize> bytes);

} // namespace games
