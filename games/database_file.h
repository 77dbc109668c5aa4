// Database files: the records one after another, 216 bytes each, no header.
// Reading checks the whole file before anything is replaced; writing goes
// through a temporary file beside the target, so a failed save never
// touches the old file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "games/game_record.h"

namespace games {

enum class DatabaseProblem : std::uint8_t {
    None,
    CannotOpen,   // missing, no access, not a regular file: silently nothing
    BadLength,    // not a multiple of 216 bytes
    TooManyGames, // more than 32,767 records
    ReadFailed,   // the file went wrong while it was read
};

struct DatabaseRead {
    DatabaseProblem problem = DatabaseProblem::None;
    std::vector<TGameRecord> records; // numbered 1..n; empty on a problem
};

enum class DatabaseWrite : std::uint8_t {
    Written,
    CannotCreate, // invalid path, write-protected file or folder: silently nothing
    WriteFailed,  // a full disk, a size limit: the old file is as it was
};

// The records of a file image. Numbers are the positions; the reserved byte
// and the link bytes are ignored; an over-long length byte is cut.
DatabaseRead ParseDatabase(std::span<const std::uint8_t> bytes);
// The file image of records in this order, numbered by position.
std::vector<std::uint8_t> EncodeDatabase(std::span<const TGameRecord> records);

// Opens for reading only and never blocks: a FIFO or a device counts as a
// file that cannot be opened. Reads at most one record more than the list
// may hold.
DatabaseRead ReadDatabaseFile(const std::filesystem::path& path);
// Creates or replaces the file. A symbolic link keeps pointing where it
// did (the target is replaced); a replaced file keeps its permissions.
DatabaseWrite WriteDatabaseFile(const std::filesystem::path& path,
                                std::span<const TGameRecord> records);

// The German message for an error box; `name` is the file as typed, in code
// page 437. Empty for the silent outcomes.
std::string DatabaseProblemText(DatabaseProblem problem, std::string_view name);
std::string DatabaseWriteText(DatabaseWrite result, std::string_view name);

} // namespace games
