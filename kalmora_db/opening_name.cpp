#include "kalmora_db/opening_name.h"

#include "openings/classifier.h"

namespace kalmora_db {

std::string OpeningFromMoves(const std::vector<std::string>& firstMoves) {
    openings::TMoveRecord record;
    for (std::size_t i = 0; i < firstMoves.size() && i < record.Moves.size(); ++i) {
        std::string_view move = firstMoves[i];
        while (!move.empty() && (move.back() == '+' || move.back() == '#'))
            move.remove_suffix(1);
        record.Moves[i] = move;
    }
    return std::string(openings::ClassifyOpening(record).OpeningName);
}

} // namespace kalmora_db
