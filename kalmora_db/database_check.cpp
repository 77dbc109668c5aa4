#include "kalmora_db/database_check.h"

#include <algorithm>

#include "base/cp437.h"
#include "games/game_fields.h"
#include "games/game_list.h"
#include "games/game_record.h"
#include "kalmora_db/file_access.h"

namespace kalmora_db {

std::vector<CheckProblem>
CheckDatabase(std::span<const std::uint8_t> bytes,
              const std::function<bool(std::string_view gameFile)>& gameFileExists) {
    using games::kGameRecordSize;
    std::vector<CheckProblem> out;
    const std::size_t whole = bytes.size() / kGameRecordSize;
    const std::size_t checked = std::min(whole, games::kMaxGames);
    for (std::size_t i = 0; i < checked; ++i) {
        const std::size_t start = i * kGameRecordSize;
        const auto image = bytes.subspan(start, kGameRecordSize);
        for (const games::GameField& field : games::kGameFields) {
            const std::size_t length = image[field.offset];
            if (length > field.capacity)
                out.push_back({i + 1, start + field.offset,
                               "length byte " + std::to_string(length) + " of " +
                                   base::cp437::ToUtf8(field.key) + " beyond its capacity of " +
                                   std::to_string(field.capacity)});
        }
        const std::size_t at = games::kGameNumberOffset;
        const auto number =
            static_cast<std::int16_t>(static_cast<std::uint16_t>(image[at] | (image[at + 1] << 8)));
        if (number != static_cast<std::int64_t>(i + 1))
            out.push_back(
                {i + 1, start + at,
                 "number " + std::to_string(number) + ", expected " + std::to_string(i + 1)});
        const games::TGameRecord record = games::DecodeGameRecord(image.first<kGameRecordSize>());
        const std::string_view file = record.GameFile.View();
        if (!file.empty() && !IsPlainFileName(file))
            out.push_back({i + 1, start + games::kGameFields.back().offset,
                           "game file " + base::cp437::ToUtf8(file) +
                               " is not a plain name in the games folder"});
        else if (!file.empty() && !gameFileExists(file))
            out.push_back({i + 1, start + games::kGameFields.back().offset,
                           "game file " + base::cp437::ToUtf8(file) + " does not exist"});
    }
    if (whole > games::kMaxGames)
        out.push_back({games::kMaxGames + 1, games::kMaxGames * kGameRecordSize,
                       "more than " + std::to_string(games::kMaxGames) + " records"});
    if (const std::size_t rest = bytes.size() % kGameRecordSize; rest != 0)
        out.push_back({whole + 1, whole * kGameRecordSize,
                       "length " + std::to_string(bytes.size()) + " is not a multiple of " +
                           std::to_string(kGameRecordSize) + " (" + std::to_string(rest) +
                           " bytes over)"});
    return out;
}

std::string ProblemText(const CheckProblem& problem) {
    return "record " + std::to_string(problem.record) + ", byte " + std::to_string(problem.offset) +
           ": " + problem.message;
}

} // namespace kalmora_db
