#include "games/game_record.h"

#include <algorithm>

#include "games/game_fields.h"

namespace games {
namespace {

constexpr std::size_t kReservedAt = kGameFieldsSize;
constexpr std::size_t kNumberAt = kGameNumberOffset;
constexpr std::size_t kNextAt = 212;
static_assert(kNextAt + 4 == kGameRecordSize);

} // namespace

bool SameTextFields(const TGameRecord& a, const TGameRecord& b) {
    for (const GameField& f : kGameFields)
        if (f.get(a) != f.get(b)) return false;
    return true;
}

void WriteGameFields(const TGameRecord& record, std::span<std::uint8_t, kGameFieldsSize> out) {
    for (const GameField& f : kGameFields) {
        const std::string_view text = f.get(record);
        out[f.offset] = static_cast<std::uint8_t>(text.size());
        for (std::size_t i = 0; i < f.capacity; ++i)
            out[f.offset + 1 + i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0;
    }
}

void ReadGameFields(std::span<const std::uint8_t, kGameFieldsSize> in, TGameRecord& record) {
    for (const GameField& f : kGameFields) {
        const std::size_t length = std::min<std::size_t>(in[f.offset], f.capacity);
        f.set(record,
              std::string_view(reinterpret_cast<const char*>(in.data() + f.offset + 1), length));
    }
}

std::array<std::uint8_t, kGameRecordSize> EncodeGameRecord(const TGameRecord& record) {
    std::array<std::uint8_t, kGameRecordSize> out{};
    WriteGameFields(record, std::span(out).first<kGameFieldsSize>());
    out[kReservedAt] = 0;
    const auto number = static_cast<std::uint16_t>(record.Number);
    out[kNumberAt] = static_cast<std::uint8_t>(number);
    out[kNumberAt + 1] = static_cast<std::uint8_t>(number >> 8);
    // The link means nothing outside memory: bytes kNextAt.. stay zero.
    return out;
}

TGameRecord DecodeGameRecord(std::span<const std::uint8_t, kGameRecordSize> bytes) {
    TGameRecord record;
    ReadGameFields(bytes.first<kGameFieldsSize>(), record);
    const auto number = static_cast<std::uint16_t>(bytes[kNumberAt] | (bytes[kNumberAt + 1] << 8));
    record.Number = static_cast<std::int16_t>(number);
    return record;
}

} // namespace games
