// The opening statistics written out: aligned text for a person, CSV and
// JSON for other programs.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "kalmora_db/opening_stats.h"

namespace kalmora_db {

enum class StatsFormat : std::uint8_t { Text, Csv, Json };

struct StatsLayout {
    StatsFormat format = StatsFormat::Text;
    std::string keyTitle = "Opening";  // what the rows are counted by
    std::optional<std::string> player; // code page 437; none: from White's side
};

// In UTF-8: the caller puts it into the encoding asked for.
void WriteStats(const StatsTable& table, const StatsLayout& layout, std::ostream& out);

} // namespace kalmora_db
