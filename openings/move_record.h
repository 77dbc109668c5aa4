// The data record of the move-input dialog: up to four moves for each side,
// as typed, in German algebraic notation.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/pstring.h"

namespace openings {

struct TMoveRecord {
    static constexpr std::size_t kMoveCount = 8;
    static constexpr std::size_t kMoveLength = 6; // what an input line takes
    using Move = base::PString<kMoveLength>;
    // One 7-byte string after another, as the dialog's eight input lines
    // transfer them with GetData and SetData.
    static constexpr std::size_t kByteSize = kMoveCount * Move::kByteSize;
    using Image = std::array<std::uint8_t, kByteSize>;

    // Record order: 1 White, 1 Black, 2 White, 2 Black, ... 4 Black.
    // NOLINTNEXTLINE(readability-identifier-naming): the record's own name
    std::array<Move, kMoveCount> Moves{};

    // Move numbers count from 1 to 4.
    Move& White(std::size_t moveNumber) { return Moves[2 * (moveNumber - 1)]; }
    Move& Black(std::size_t moveNumber) { return Moves[2 * (moveNumber - 1) + 1]; }
    const Move& White(std::size_t moveNumber) const { return Moves[2 * (moveNumber - 1)]; }
    const Move& Black(std::size_t moveNumber) const { return Moves[2 * (moveNumber - 1) + 1]; }

    Image Encode() const;
    // A length byte above 6 is cut to 6.
    static TMoveRecord Decode(std::span<const std::uint8_t, kByteSize> image);
};

} // namespace openings
