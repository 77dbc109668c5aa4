#include "games/search.h"

#include "games/game_fields.h"

namespace games {

bool MatchesQuery(const TGameRecord& game, const TGameRecord& query) {
    for (const GameField& f : kGameFields) {
        const std::string_view wanted = f.get(query);
        if (!wanted.empty() && wanted != f.get(game)) return false;
    }
    return true;
}

TGameRecord* FindGame(const GameList& list, const TGameRecord& query) {
    for (TGameRecord* r = list.Head(); r; r = r->Next)
        if (MatchesQuery(*r, query)) return r;
    return nullptr;
}

} // namespace games
