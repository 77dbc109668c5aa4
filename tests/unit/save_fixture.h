// What the save tests share: an old list and a new one that differ in every
// record, and a look at what a file holds afterwards.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "games/database_file.h"
#include "games/game_list.h"
#include "tests/child_process.h"
#include "tests/scratch_directory.h"

namespace kalmora::testing::save {

inline constexpr int kOldGames = 2;
inline constexpr int kNewGames = 3;

inline std::vector<games::TGameRecord> Records(int n) {
    std::vector<games::TGameRecord> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        out[static_cast<std::size_t>(i)].Event =
            "Partie " + std::to_string(i + 1) + " von " + std::to_string(n);
    return out;
}

inline std::string Image(int n) {
    const auto bytes = games::EncodeDatabase(Records(n));
    return {bytes.begin(), bytes.end()};
}

// Saves the new list to the path, as "Speichern" does.
inline files::ReplaceOutcome SaveNewList(const std::string& path) {
    games::GameList list;
    for (const auto& record : Records(kNewGames))
        list.AppendGame(record);
    return games::SaveGameList(path, list);
}

inline std::string Slurp(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool Root() {
    return ::geteuid() == 0;
}

inline void WriteOld(const char* path) {
    ScratchDirectory::Write(path, Image(kOldGames));
}

// "new", "old", "missing", "symlink" or "other".
inline std::string Contents(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "missing";
    if (S_ISLNK(st.st_mode)) return "symlink";
    if (!S_ISREG(st.st_mode)) return "other";
    const std::string bytes = Slurp(path);
    if (bytes == Image(kNewGames)) return "new";
    if (bytes == Image(kOldGames)) return "old";
    return "other";
}

inline std::size_t Entries(const char* folder) {
    std::size_t n = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec))
        ++n;
    return n;
}

} // namespace kalmora::testing::save
