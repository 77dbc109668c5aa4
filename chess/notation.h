// Moves in English SAN ("Nf3", "exd5", "O-O", "e8=Q+") and written the way
// German game texts write them ("Sf3", "ed5:", "0-0", "e8D+"), for a legal
// move in its position.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "chess/position.h"

namespace chess {

// Reads one move in SAN with any "+", "#" and annotation marks behind it;
// "0-0" for castling and a promotion without "=" read too. Nothing when
// the token is not such a move.
std::optional<WrittenMove> ParseSanMove(std::string_view token);

// A legal move of the position, with the least disambiguation and a "+"
// or "#" when it gives check or mate.
std::string SanOf(const Position& position, const Move& move);
std::string GermanOf(const Position& position, const Move& move);

} // namespace chess
