#include "games/game_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/memory_budget.h"

namespace {

using games::GameList;
using games::TGameRecord;

// Checks the list's invariants and gives its events in order.
std::vector<std::string> Events(const GameList& list) {
    std::vector<std::string> out;
    std::int16_t expected = 1;
    const TGameRecord* last = nullptr;
    for (const TGameRecord* r = list.Head(); r; r = r->Next) {
        EXPECT_EQ(r->Number, expected++);
        out.push_back(r->Event.Str());
        last = r;
    }
    EXPECT_EQ(list.Tail(), last);
    EXPECT_EQ(list.Count(), out.size());
    return out;
}

void Fill(GameList& list, std::initializer_list<const char*> events) {
    for (const char* e : events)
        list.AppendGame()->Event = e;
}

TGameRecord* Nth(const GameList& list, int n) {
    TGameRecord* r = list.Head();
    while (--n > 0)
        r = r->Next;
    return r;
}

TEST(GameList, AppendToEmptyGivesNumberOneAsHeadAndTail) {
    GameList list;
    TGameRecord* r = list.AppendGame();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Number, 1);
    EXPECT_EQ(list.Head(), r);
    EXPECT_EQ(list.Tail(), r);
    EXPECT_TRUE(r->Event.Empty() && r->GameFile.Empty());
}

struct DeleteCase {
    const char* name;
    int count;   // games A, B, C ... before
    int deleted; // position of CurrentGame
    std::vector<std::string> after;
};

class GameListDelete : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(GameListDelete, UnlinksRenumbersAndContinuesAtTheFirst) {
    const DeleteCase& c = GetParam();
    GameList list;
    for (int i = 0; i < c.count; ++i)
        list.AppendGame()->Event = std::string(1, static_cast<char>('A' + i));
    list.CurrentGame = Nth(list, c.deleted);
    list.DeleteCurrentGame();
    EXPECT_EQ(Events(list), c.after);
    EXPECT_EQ(list.CurrentGame, list.Head());
    // Appending afterwards continues the numbering behind the new tail.
    TGameRecord* appended = list.AppendGame();
    EXPECT_EQ(appended->Number, static_cast<std::int16_t>(c.after.size() + 1));
    EXPECT_EQ(list.Tail(), appended);
    Events(list);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameListDelete,
                         ::testing::Values(DeleteCase{"only", 1, 1, {}},
                                           DeleteCase{"first", 3, 1, {"B", "C"}},
                                           DeleteCase{"middle", 3, 2, {"A", "C"}},
                                           DeleteCase{"last", 3, 3, {"A", "B"}},
                                           DeleteCase{"second_of_four", 4, 2, {"A", "C", "D"}},
                                           DeleteCase{"third_of_four", 4, 3, {"A", "B", "D"}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(GameList, DeleteWithoutCurrentGameChangesNothing) {
    GameList list;
    Fill(list, {"A", "B"});
    list.CurrentGame = nullptr;
    list.DeleteCurrentGame();
    EXPECT_EQ(Events(list), (std::vector<std::string>{"A", "B"}));
}

TEST(GameList, ReplaceDiscardsEverythingAndNumbersByPosition) {
    GameList list;
    Fill(list, {"alt1", "alt2", "alt3"});
    list.CurrentGame = list.Head();
    std::vector<TGameRecord> loaded(2);
    loaded[0].Event = "neu1";
    loaded[0].Number = 40;
    loaded[1].Event = "neu2";
    list.Replace(loaded);
    EXPECT_EQ(Events(list), (std::vector<std::string>{"neu1", "neu2"}));
    EXPECT_EQ(list.CurrentGame, nullptr);
    list.Replace({});
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.Tail(), nullptr);
}

TEST(GameList, StopsAt32767Games) {
    GameList list;
    list.Replace(std::vector<TGameRecord>(games::kMaxGames));
    EXPECT_TRUE(list.Full());
    EXPECT_EQ(list.Tail()->Number, 32767);
    EXPECT_EQ(list.AppendGame(), nullptr);
    EXPECT_EQ(list.Count(), games::kMaxGames);
}

TEST(GameList, EveryRecordIsChargedToTheMemoryBudget) {
    const std::size_t before = base::MemoryBudget::Used();
    {
        GameList list;
        Fill(list, {"A", "B", "C"});
        EXPECT_EQ(base::MemoryBudget::Used(), before + 3 * games::kGameRecordSize);
        list.CurrentGame = list.Head();
        list.DeleteCurrentGame();
        EXPECT_EQ(base::MemoryBudget::Used(), before + 2 * games::kGameRecordSize);
    }
    EXPECT_EQ(base::MemoryBudget::Used(), before);
}

} // namespace
