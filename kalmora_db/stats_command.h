// kalmora-db stats: how a player scores with each opening of a database.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "kalmora_db/stats_report.h"
#include "pgn/output_encoding.h"

namespace kalmora_db {

enum class StatsKey : std::uint8_t { Opening, Eco, Year };

struct StatsRequest {
    std::string database;
    std::filesystem::path gamesDir;
    std::optional<std::string> player; // code page 437, matched exactly against White and Black
    StatsKey by = StatsKey::Opening;
    int minGames = 0;
    StatsFormat format = StatsFormat::Text;
    OutputEncoding encoding = OutputEncoding::Utf8; // JSON is always UTF-8
};

// 0 when every record was read, 1 when one could not be (named on `err`,
// the others counted).
int WriteOpeningStats(const StatsRequest& request, std::ostream& out, std::ostream& err);

} // namespace kalmora_db
