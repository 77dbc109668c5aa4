// GameList: the games of the database as a singly linked list of records
// that it owns. Every record carries its position counting from 1; deletion
// finds a record's predecessor by that number, so the numbers are kept equal
// to the positions after every change.
#pragma once

#include <cstddef>
#include <vector>

#include "games/game_record.h"

namespace games {

// The 16-bit position number bounds the list.
inline constexpr std::size_t kMaxGames = 32767;

class GameList {
  public:
    GameList() = default;
    GameList(const GameList&) = delete;
    GameList& operator=(const GameList&) = delete;
    ~GameList();

    TGameRecord* Head() const { return head_; }
    TGameRecord* Tail() const { return tail_; }
    std::size_t Count() const { return count_; }
    bool Empty() const { return head_ == nullptr; }
    bool Full() const { return count_ >= kMaxGames; }
    bool Contains(const TGameRecord* record) const;

    // The game last made current by browsing, searching or deleting; a
    // record of this list or null.
    // NOLINTNEXTLINE(readability-identifier-naming): the program's name
    TGameRecord* CurrentGame = nullptr;

    // Links a record with all nine fields empty behind Tail, numbered one
    // more than Tail, and returns it. Each record is charged to the memory
    // budget. Null when the list is full.
    TGameRecord* AppendGame();
    // The same with the fields (text and reserved byte) of a record.
    TGameRecord* AppendGame(const TGameRecord& fields);
    // Numbers the records 1..n in list order.
    void RenumberGames();
    // Unlinks and frees CurrentGame, renumbers, and makes Head current.
    // Nothing happens when no record is current.
    void DeleteCurrentGame();
    // Discards every record and installs these, in their order, numbered
    // 1..n; no record is current afterwards.
    void Replace(const std::vector<TGameRecord>& records);
    // Exchanges the two lists whole, their current records included.
    void Swap(GameList& other) noexcept;
    // The records in list order, as copies.
    std::vector<TGameRecord> Records() const;

  private:
    void Clear();
    TGameRecord* Link(const TGameRecord& fields);
    void Free(TGameRecord* record);

    TGameRecord* head_ = nullptr;
    TGameRecord* tail_ = nullptr;
    std::size_t count_ = 0;
};

} // namespace games
