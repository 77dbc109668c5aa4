// Which games a database holds already, by a digest of their tags and
// moves: the record's fields but its number and game file's name, and
// the game file's text. Eight bytes a game, whatever the games hold.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "games/game_record.h"

namespace kalmora_db {

// The digest of a game whose game file holds `gameText` (empty without one).
std::uint64_t GameDigest(const games::TGameRecord& record, std::string_view gameText);

// The same with the game file read from `path`, piece by piece; nothing
// when it cannot be read.
std::optional<std::uint64_t> GameDigestOfFile(const games::TGameRecord& record,
                                              const std::filesystem::path& path);

class GameDigests {
  public:
    // False when the digest was there already.
    bool Insert(std::uint64_t digest);

  private:
    void Grow();

    std::vector<std::uint64_t> slots_; // open addressing; 0 marks a free slot
    std::size_t used_ = 0;
};

} // namespace kalmora_db
