// The encoding of what kalmora-db writes for other programs: ISO 8859-1,
// PGN's own, which ChessX, ChessBase and SCID read; or UTF-8, which
// lichess, chess.js and python-chess want.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kalmora_db {

enum class OutputEncoding : std::uint8_t { Latin1, Utf8 };

// The values of --encoding, as --help and the usage errors name them.
inline constexpr std::string_view kOutputEncodings = "iso-8859-1 or utf-8";

// "iso-8859-1", "latin-1", "latin1", "utf-8", "utf8", letter case aside;
// nothing for any other.
std::optional<OutputEncoding> OutputEncodingNamed(std::string_view name);

struct EncodedText {
    std::string bytes;
    std::string misfit; // a character ISO 8859-1 lacks; then `bytes` are UTF-8
};

// UTF-8 text in `encoding`: ISO 8859-1 only where every character fits,
// else left in UTF-8 with the first character that does not.
EncodedText Encoded(std::string utf8, OutputEncoding encoding);

} // namespace kalmora_db
