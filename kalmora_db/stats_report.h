// The opening statistics written out: aligned text for a person, CSV and
// JSON for other programs.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "kalmora_db/opening_stats.h"

namespace kalmora_db {

enum class StatsFormat : std::uint8_t { Text, Csv, Json };
enum class NameEncoding : std::uint8_t { Utf8, Latin1 };

struct StatsLayout {
    StatsFormat format = StatsFormat::Text;
    NameEncoding encoding = NameEncoding::Utf8; // JSON is always UTF-8
    std::string keyTitle = "Opening";           // what the rows are counted by
    std::optional<std::string> player;          // code page 437; none: from White's side
};

void WriteStats(const StatsTable& table, const StatsLayout& layout, std::ostream& out);

// A code page 437 text in the output's encoding; a character Latin-1 lacks
// becomes "?".
std::string Encoded(std::string_view cp437, NameEncoding encoding);

} // namespace kalmora_db
