// Database files: the records one after another, 216 bytes each, no header.
// Both directions go in pieces of a few records: reading never holds the
// file's bytes beside the records made of them, and writing takes the
// records straight from where they are. Writing goes through a temporary
// file beside the target where a rename keeps what the file is, and in
// place otherwise.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "files/file_descriptor.h"
#include "files/safe_file.h"
#include "games/game_list.h"
#include "games/game_record.h"

namespace games {

enum class DatabaseProblem : std::uint8_t {
    None,
    CannotOpen,   // missing, no access, not a regular file: silently nothing
    BadLength,    // not a multiple of 216 bytes
    TooManyGames, // more than 32,767 records
    ReadFailed,   // the file went wrong while it was read
    NoMemory,     // memory ran short before the last record
};

struct DatabaseRead {
    DatabaseProblem problem = DatabaseProblem::None;
    std::vector<TGameRecord> records; // numbered 1..n; empty on a problem
};

// The file image of records in this order, numbered by position.
std::vector<std::uint8_t> EncodeDatabase(std::span<const TGameRecord> records);

// The one reader of database files: hands every record of the open file,
// read from its start, to `take`, in file order and numbered by position;
// the reserved byte and the link bytes are ignored, an over-long length
// byte is cut. `take` answers false to stop for want of memory (NoMemory).
// A file that changes its length while it is read is refused (ReadFailed).
DatabaseProblem ReadGameRecords(const files::FileDescriptor& fd,
                                const std::function<bool(const TGameRecord&)>& take);
// The same for the file at `path`, opened for reading only; a file that
// cannot be opened, no regular file among them, is CannotOpen.
DatabaseProblem ReadGameRecords(const std::filesystem::path& path,
                                const std::function<bool(const TGameRecord&)>& take);
// Every record of the open file, or none and the problem.
DatabaseRead ReadDatabaseFile(const files::FileDescriptor& fd);
// The same for the file at `path`, opened for reading only; it never
// blocks: a FIFO or a device counts as a file that cannot be opened.
DatabaseRead ReadDatabaseFile(const std::filesystem::path& path);
// The same into a list that the caller gives empty, record by record; it
// stops with NoMemory as soon as memory is low. On a problem the list holds
// what was read so far, for the caller to discard.
DatabaseProblem LoadGameList(const std::filesystem::path& path, GameList& into);
// Creates or replaces the file with the list, written straight from its
// records, numbered by position. A symbolic link keeps pointing where it
// did (the target is replaced); a replaced file keeps its permissions,
// owner, group and extended attributes (files/safe_file.h). The answer is
// what the save did and, when it failed, why.
files::ReplaceOutcome SaveGameList(const std::filesystem::path& path, const GameList& games);

// The German message for an error box; `name` is the file as typed, in code
// page 437. Empty for the silent outcomes (and for NoMemory, which has the
// program's own box).
std::string DatabaseProblemText(DatabaseProblem problem, std::string_view name);

} // namespace games
