// The search: the first game whose fields equal every filled field of a
// query, exactly (same length, same characters, case counts, no trimming).
#pragma once

#include "games/game_list.h"
#include "games/game_record.h"

namespace games {

bool MatchesQuery(const TGameRecord& game, const TGameRecord& query);
// Null when no game matches, an empty list included.
TGameRecord* FindGame(const GameList& list, const TGameRecord& query);

} // namespace games
