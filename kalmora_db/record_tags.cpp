#include "kalmora_db/record_tags.h"

#include <algorithm>

namespace kalmora_db {

bool IsHeldByRecord(std::string_view tag) {
    static constexpr std::string_view kHeld[] = {
        "Event", "Date", "Result", "Opening", "White", "Black", "WhiteDWZ", "BlackDWZ", "GameFile"};
    return tag == "SetUp" || std::find(std::begin(kHeld), std::end(kHeld), tag) != std::end(kHeld);
}

std::string ResultField(std::string_view pgnResult) {
    return pgnResult == "1-0" || pgnResult == "0-1" || pgnResult == "1/2-1/2"
               ? std::string(pgnResult)
               : std::string();
}

std::vector<std::string> FirstMoves(const PgnLine& german) {
    std::vector<std::string> moves;
    for (std::string move : MainLineMoves(german)) {
        if (moves.size() == 8) break;
        while (!move.empty() && (move.back() == '+' || move.back() == '#'))
            move.pop_back();
        moves.push_back(std::move(move));
    }
    return moves;
}

const std::string* FindTag(const TagList& tags, std::string_view name) {
    for (const auto& [n, v] : tags)
        if (n == name) return &v;
    return nullptr;
}

std::string Trimmed(std::string_view text) {
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

} // namespace kalmora_db
