// kalmora-db export: the games of a database with their game files as PGN.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "games/game_record.h"
#include "pgn/output_encoding.h"

namespace kalmora_db {

struct ExportRequest {
    std::string database;           // for messages
    std::filesystem::path gamesDir; // where the game files are looked up
    std::string output;             // empty or "-": `out`
    bool progress = false;          // the error stream is a terminal
    OutputEncoding encoding = OutputEncoding::Latin1;
};

// Reads the database record by record as it writes them. 0 when every game
// went out whole; 1 when the database cannot be read, a write failed or a
// game file could not be read (the other games are written all the same).
int ExportPgn(const ExportRequest& request, std::ostream& out, std::ostream& err);

} // namespace kalmora_db
