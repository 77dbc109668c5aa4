// kalmora-db import: a database and its game files from PGN, read game by
// game. A game that cannot be read or played is skipped with a line that
// names it; the others are imported all the same.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

namespace kalmora_db {

struct ImportRequest {
    std::string pgn;      // "-": the standard input
    std::string database; // the file to write
    std::filesystem::path gamesDir;
    bool force = false;    // an existing database is replaced
    bool append = false;   // an existing database keeps its games, the new ones follow
    bool progress = false; // the error stream is a terminal
};

// 0 when every game was imported, 1 when any was skipped or left out or
// nothing could be written.
int ImportPgn(const ImportRequest& request, std::ostream& out, std::ostream& err);

} // namespace kalmora_db
