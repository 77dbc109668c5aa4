// A database file of the given games, written as the program saves its
// list: for the tests that need one on disk, and those of the saver itself.
#pragma once

#include <filesystem>
#include <vector>

#include "files/safe_file.h"
#include "games/database_file.h"
#include "games/game_list.h"
#include "games/game_record.h"

namespace kalmora::testing {

inline files::FileReplace WriteGames(const std::filesystem::path& path,
                                     const std::vector<games::TGameRecord>& records) {
    games::GameList list;
    list.Replace(records);
    return games::SaveGameList(path, list).result;
}

} // namespace kalmora::testing
