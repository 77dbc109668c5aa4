// The item list of the windowing layer and the text copies it holds: growth,
// the top size, who frees what, and what each copy costs.
#include "ui/views/collection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/memory_budget.h"

namespace ui {
namespace {

// Remembers what it was asked to free.
class RecordingCollection : public TCollection {
  public:
    RecordingCollection(int aLimit, int aDelta, std::vector<void*>& freed)
        : TCollection(aLimit, aDelta), freed_(freed) {}
    ~RecordingCollection() override { FreeAll(); }
    void FreeItem(void* item) override { freed_.push_back(item); }

  private:
    std::vector<void*>& freed_;
};

void* Item(std::intptr_t n) {
    return reinterpret_cast<void*>(n);
}

TEST(CollectionTest, GrowsByItsStepAndKeepsOrder) {
    TCollection c(5, 5);
    EXPECT_EQ(c.Limit(), 5);
    for (std::intptr_t i = 1; i <= 6; ++i)
        ASSERT_TRUE(c.Insert(Item(i)));
    EXPECT_EQ(c.Count(), 6);
    EXPECT_EQ(c.Limit(), 10);
    EXPECT_TRUE(c.AtInsert(0, Item(100)));
    EXPECT_TRUE(c.AtInsert(3, Item(200)));
    const std::vector<void*> expected{Item(100), Item(1), Item(2), Item(200),
                                      Item(3),   Item(4), Item(5), Item(6)};
    for (int i = 0; i < c.Count(); ++i)
        EXPECT_EQ(c.At(i), expected[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(c.At(-1), nullptr);
    EXPECT_EQ(c.At(c.Count()), nullptr);
    EXPECT_FALSE(c.AtInsert(-1, Item(7)));
    EXPECT_FALSE(c.AtInsert(c.Count() + 1, Item(7)));
    EXPECT_EQ(c.Count(), 8);
}

TEST(CollectionTest, WithoutAStepItStaysFull) {
    TCollection c(2, 0);
    EXPECT_TRUE(c.Insert(Item(1)));
    EXPECT_TRUE(c.Insert(Item(2)));
    EXPECT_FALSE(c.Insert(Item(3)));
    EXPECT_EQ(c.Count(), 2);
}

TEST(CollectionTest, HoldsAtMost16380Items) {
    TCollection c(5, 5);
    for (int i = 0; i < TCollection::kMaxCollectionSize; ++i)
        ASSERT_TRUE(c.Insert(Item(i + 1))) << i;
    EXPECT_FALSE(c.Insert(Item(1)));
    EXPECT_FALSE(c.AtInsert(0, Item(1)));
    EXPECT_EQ(c.Count(), 16380);
    EXPECT_EQ(c.Limit(), 16380);
    c.SetLimit(100000);
    EXPECT_EQ(c.Limit(), 16380);
}

TEST(CollectionTest, LimitNeverDropsBelowTheCount) {
    TCollection c(1, 1);
    for (std::intptr_t i = 1; i <= 4; ++i)
        c.Insert(Item(i));
    c.SetLimit(2);
    EXPECT_EQ(c.Limit(), 4);
}

TEST(CollectionTest, EveryItemGoesThroughFreeItemWhenTheCollectionGoes) {
    std::vector<void*> freed;
    {
        RecordingCollection c(5, 5, freed);
        for (void* item : {Item(1), static_cast<void*>(nullptr), Item(3)})
            c.Insert(item);
        EXPECT_TRUE(freed.empty());
    }
    // In their order, null items included.
    EXPECT_EQ(freed, (std::vector<void*>{Item(1), nullptr, Item(3)}));
}

class NewStrTest : public ::testing::Test {
  protected:
    void SetUp() override { base::MemoryBudget::ClearLimit(); }
};

TEST_F(NewStrTest, CopyCostsItsLengthPlusOneUntilDisposed) {
    const std::size_t before = base::MemoryBudget::Used();
    std::uint8_t* s = NewStr("e4 e5");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s[0], 5);
    EXPECT_EQ(StrView(s), "e4 e5");
    EXPECT_EQ(base::MemoryBudget::Used(), before + 6);
    DisposeStr(s);
    EXPECT_EQ(base::MemoryBudget::Used(), before);
}

TEST_F(NewStrTest, EmptyTextGivesNullAndCostsNothing) {
    const std::size_t before = base::MemoryBudget::Used();
    EXPECT_EQ(NewStr(""), nullptr);
    EXPECT_EQ(base::MemoryBudget::Used(), before);
    DisposeStr(nullptr);
    EXPECT_EQ(base::MemoryBudget::Used(), before);
    EXPECT_EQ(StrView(nullptr), "");
}

TEST_F(NewStrTest, LongTextKeeps255Characters) {
    const std::size_t before = base::MemoryBudget::Used();
    const std::string text(300, 'x');
    std::uint8_t* s = NewStr(text);
    EXPECT_EQ(StrView(s), text.substr(0, 255));
    EXPECT_EQ(base::MemoryBudget::Used(), before + 256);
    DisposeStr(s);
    EXPECT_EQ(base::MemoryBudget::Used(), before);
}

TEST_F(NewStrTest, BytesAreCopiedAsTheyAre) {
    const std::string text("\0\x1A\r\xFF~", 5);
    std::uint8_t* s = NewStr(text);
    EXPECT_EQ(StrView(s), text);
    DisposeStr(s);
}

} // namespace
} // namespace ui
