#include "games/game_list.h"

#include <utility>

#include "base/memory_budget.h"

namespace games {

GameList::~GameList() {
    Clear();
}

bool GameList::Contains(const TGameRecord* record) const {
    if (!record) return false;
    for (const TGameRecord* r = head_; r; r = r->Next)
        if (r == record) return true;
    return false;
}

TGameRecord* GameList::Link(const TGameRecord& fields) {
    auto* record = new TGameRecord(fields);
    base::MemoryBudget::Charge(kGameRecordSize);
    record->Next = nullptr;
    if (!head_) {
        head_ = record;
        record->Number = 1;
    } else {
        tail_->Next = record;
        record->Number = static_cast<std::int16_t>(tail_->Number + 1);
    }
    tail_ = record;
    ++count_;
    return record;
}

void GameList::Free(TGameRecord* record) {
    delete record;
    base::MemoryBudget::Release(kGameRecordSize);
    --count_;
}

TGameRecord* GameList::AppendGame() {
    if (Full()) return nullptr;
    return Link(TGameRecord{});
}

TGameRecord* GameList::AppendGame(const TGameRecord& fields) {
    if (Full()) return nullptr;
    return Link(fields);
}

void GameList::Swap(GameList& other) noexcept {
    std::swap(head_, other.head_);
    std::swap(tail_, other.tail_);
    std::swap(count_, other.count_);
    std::swap(CurrentGame, other.CurrentGame);
}

void GameList::RenumberGames() {
    std::int16_t number = 0;
    for (TGameRecord* r = head_; r; r = r->Next)
        r->Number = ++number;
}

void GameList::DeleteCurrentGame() {
    TGameRecord* doomed = CurrentGame;
    if (!doomed) return;
    if (doomed == head_) {
        head_ = doomed->Next;
        if (!head_) tail_ = nullptr;
    } else {
        // The predecessor by position, Number - 2 steps from Head: every
        // change of the list renumbers it.
        TGameRecord* before = head_;
        for (int step = 0; step < doomed->Number - 2; ++step)
            before = before->Next;
        before->Next = doomed->Next;
        if (tail_ == doomed) tail_ = before;
    }
    Free(doomed);
    RenumberGames();
    CurrentGame = head_;
}

void GameList::Replace(const std::vector<TGameRecord>& records) {
    Clear();
    for (const TGameRecord& r : records) {
        if (Full()) break;
        Link(r);
    }
    RenumberGames();
}

std::vector<TGameRecord> GameList::Records() const {
    std::vector<TGameRecord> out;
    out.reserve(count_);
    for (const TGameRecord* r = head_; r; r = r->Next) {
        out.push_back(*r);
        out.back().Next = nullptr;
    }
    return out;
}

void GameList::Clear() {
    while (head_) {
        TGameRecord* next = head_->Next;
        Free(head_);
        head_ = next;
    }
    tail_ = nullptr;
    CurrentGame = nullptr;
}

} // namespace games
