// Any bytes as a database file: a file whose length is a multiple of 216
// gives one record per 216 bytes, each within its fields' capacities, and
// writing what was read and reading it again gives the same records; any
// other length is refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "games/database_file.h"
#include "games/game_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto read = games::ParseDatabase(std::span<const std::uint8_t>(data, size));
    const bool sound = size % games::kGameRecordSize == 0;
    if ((read.problem == games::DatabaseProblem::None) != sound) std::abort();
    if (!sound) return 0;
    const auto& records = read.records;
    if (records.size() != size / games::kGameRecordSize) std::abort();
    const auto bytes = games::EncodeDatabase(records);
    const auto again = games::ParseDatabase(bytes);
    if (again.records.size() != records.size()) std::abort();
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!games::SameTextFields(records[i], again.records[i])) std::abort();
        if (records[i].GameFile.Length() > 42 || records[i].WhiteRating.Length() > 4) std::abort();
        if (records[i].Number != static_cast<std::int16_t>(i + 1)) std::abort();
    }
    games::GameList list;
    list.Replace(records);
    if (list.Count() != records.size()) std::abort();
    return 0;
}
