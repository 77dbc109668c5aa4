// Any bytes as a database file, read by the program's own reader: a file
// whose length is a multiple of 216 and that holds at most 32,767 records
// gives one record per 216 bytes, each within its fields' capacities, and
// writing what was read and reading it again gives the same records; a
// longer file is refused as holding too many games, any other length as
// the wrong length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "games/database_file.h"
#include "games/game_list.h"
#include "tests/memory_file.h"

namespace {

games::DatabaseRead Read(std::span<const std::uint8_t> bytes) {
    const files::FileDescriptor file = kalmora::testing::MemoryFile(bytes);
    if (!file.Valid()) std::abort();
    return games::ReadDatabaseFile(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto read = Read(std::span<const std::uint8_t>(data, size));
    const std::size_t count = size / games::kGameRecordSize;
    const games::DatabaseProblem expected =
        size % games::kGameRecordSize != 0 ? games::DatabaseProblem::BadLength
        : count > games::kMaxGames         ? games::DatabaseProblem::TooManyGames
                                           : games::DatabaseProblem::None;
    if (read.problem != expected) std::abort();
    if (expected != games::DatabaseProblem::None) return 0;
    const auto& records = read.records;
    if (records.size() != count) std::abort();
    const auto again = Read(games::EncodeDatabase(records));
    if (again.problem != games::DatabaseProblem::None || again.records.size() != count)
        std::abort();
    for (std::size_t i = 0; i < count; ++i) {
        if (!games::SameTextFields(records[i], again.records[i])) std::abort();
        if (records[i].GameFile.Length() > 42 || records[i].WhiteRating.Length() > 4) std::abort();
        if (records[i].Number != static_cast<std::int16_t>(i + 1)) std::abort();
    }
    games::GameList list;
    list.Replace(records);
    if (list.Count() != count) std::abort();
    return 0;
}
