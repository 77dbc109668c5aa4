#include "kalmora_db/opening_name.h"

#include "openings/classifier.h"

namespace kalmora_db {

std::string OpeningFromMoves(const std::vector<std::string>& firstMoves) {
    openings::TMoveRecord record;
    for (std::size_t i = 0; i < firstMoves.size() && i < record.Moves.size(); ++i)
        record.Moves[i] = firstMoves[i];
    return std::string(openings::ClassifyOpening(record).OpeningName);
}

} // namespace kalmora_db
