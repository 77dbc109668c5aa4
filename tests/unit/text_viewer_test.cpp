// The text viewer's loading: what it keeps of a file, what that costs in
// memory, and where it stops.
#include "viewer/text_viewer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/memory_budget.h"
#include "tests/scratch_directory.h"
#include "ui/core/low_memory.h"
#include "ui/views/view.h"

namespace viewer {
namespace {

class TextViewerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        base::MemoryBudget::ClearLimit();
        ASSERT_TRUE(scratch_.Ok()) << "mkdtemp failed: errno " << scratch_.Error();
    }
    void TearDown() override { base::MemoryBudget::ClearLimit(); }

    static void Write(const std::string& name, const std::string& content) {
        kalmora::testing::ScratchDirectory::Write(name, content);
    }
    // A viewer of 78 by 21 cells without scroll bars; no program runs, so a
    // file that does not open shows no box.
    static std::unique_ptr<TTextViewer> Load(const std::string& name) {
        return std::make_unique<TTextViewer>(ui::TRect(0, 0, 78, 21), nullptr, nullptr, name);
    }

    kalmora::testing::ScratchDirectory scratch_{"kalmora-viewer"};
};

TEST_F(TextViewerTest, KeepsEachLineForItsLengthPlusOneAndEmptyLinesForNothing) {
    Write("Span", "1.e4 e5\r\n\r\n2.Sf3\r\nx\r\n");
    const std::size_t before = base::MemoryBudget::Used();
    auto v = Load("Span");
    ASSERT_TRUE(v->FileOpened);
    ASSERT_EQ(v->Lines->Count(), 4);
    EXPECT_EQ(v->Lines->LineAt(0), "1.e4 e5");
    EXPECT_EQ(v->Lines->At(1), nullptr);
    EXPECT_EQ(v->Lines->LineAt(2), "2.Sf3");
    EXPECT_EQ(v->Lines->LineAt(3), "x");
    EXPECT_EQ(base::MemoryBudget::Used() - before, (7 + 1) + 0 + (5 + 1) + (1 + 1));
    EXPECT_EQ(v->Limit, (ui::TPoint{7, 4}));
    v.reset();
    EXPECT_EQ(base::MemoryBudget::Used(), before);
}

TEST_F(TextViewerTest, LongestLineSetsTheWidthAndIsCutAt255) {
    Write("Lang", "kurz\r\n" + std::string(300, 'x') + "\r\nnoch eine");
    const std::size_t before = base::MemoryBudget::Used();
    auto v = Load("Lang");
    EXPECT_EQ(v->Limit, (ui::TPoint{255, 3}));
    EXPECT_EQ(v->Lines->LineAt(1), std::string(255, 'x'));
    EXPECT_EQ(v->Lines->LineAt(2), "noch eine");
    EXPECT_EQ(base::MemoryBudget::Used() - before, 5u + 256u + 10u);
}

TEST_F(TextViewerTest, EmptyFileHasNoLinesAndNoLimits) {
    Write("Leer", "");
    Write("CtrlZ", "\x1A"
                   "Text\r\n");
    for (const char* name : {"Leer", "CtrlZ"}) {
        auto v = Load(name);
        EXPECT_TRUE(v->FileOpened) << name;
        EXPECT_EQ(v->Lines->Count(), 0) << name;
        EXPECT_EQ(v->Limit, (ui::TPoint{0, 0})) << name;
    }
}

TEST_F(TextViewerTest, StopsAt16380LinesAndKeepsThem) {
    std::string text;
    for (int i = 0; i < 16390; ++i)
        text += "Zeile " + std::to_string(i) + "\r\n";
    Write("Viel", text);
    auto v = Load("Viel");
    EXPECT_TRUE(v->FileOpened);
    EXPECT_TRUE(v->Valid(ui::cmValid));
    EXPECT_EQ(v->Lines->Count(), 16380);
    EXPECT_EQ(v->Lines->LineAt(16379), "Zeile 16379");
    EXPECT_EQ(v->Limit.y, 16380);
}

TEST_F(TextViewerTest, LowMemoryEndsLoadingBeforeTheNextLine) {
    Write("Span", "abcd\r\nabcd\r\nabcd\r\nabcd\r\n");
    const std::size_t before = base::MemoryBudget::Used();
    // 4,096 bytes must stay free: room for two lines of five bytes, the
    // second of which already eats into the pool.
    base::MemoryBudget::SetLimit(before + base::MemoryBudget::kSafetyPool + 6);
    auto v = Load("Span");
    EXPECT_TRUE(v->FileOpened);
    EXPECT_EQ(v->Lines->Count(), 2);
    EXPECT_EQ(v->Limit, (ui::TPoint{4, 2}));
    EXPECT_TRUE(ui::LowMemory());
    v.reset();
    EXPECT_FALSE(ui::LowMemory());
}

TEST_F(TextViewerTest, FileThatDoesNotOpenMakesTheViewerInvalid) {
    auto v = Load("Fehlt");
    EXPECT_FALSE(v->FileOpened);
    EXPECT_EQ(v->Lines->Count(), 0);
    EXPECT_EQ(v->Limit, (ui::TPoint{0, 0}));
    for (std::uint16_t command : {ui::cmValid, ui::cmClose, ui::cmOK, ui::cmQuit})
        EXPECT_FALSE(v->Valid(command)) << command;

    Write("Da", "x");
    auto ok = Load("Da");
    for (std::uint16_t command : {ui::cmValid, ui::cmClose, ui::cmOK, ui::cmQuit})
        EXPECT_TRUE(ok->Valid(command)) << command;
}

// The copies lie one after another in blocks: a long text is a few
// allocations, not one per line, and a line longer than a block still fits.
TEST(TextLineCollectionTest, PacksTheCopiesIntoBlocksAndChargesEachLine) {
    base::MemoryBudget::ClearLimit();
    const std::size_t before = base::MemoryBudget::Used();
    {
        TTextLineCollection lines(5, 5);
        for (int i = 0; i < 1000; ++i)
            ASSERT_TRUE(lines.AppendLine("Zug " + std::to_string(i % 10)));
        ASSERT_TRUE(lines.AppendLine(std::string(300, 'x')));
        EXPECT_EQ(base::MemoryBudget::Used() - before, 1000u * 6 + 256);
        int contiguous = 0;
        for (int i = 1; i < 1000; ++i)
            if (lines.LineAt(i).data() == lines.LineAt(i - 1).data() + 6) ++contiguous;
        EXPECT_GE(contiguous, 995);
        EXPECT_EQ(lines.LineAt(999), "Zug 9");
        EXPECT_EQ(lines.LineAt(1000), std::string(255, 'x'));
    }
    EXPECT_EQ(base::MemoryBudget::Used(), before);
}

TEST(TextLineCollectionTest, AFullCollectionTakesNoMoreAndChargesNothing) {
    TTextLineCollection lines(5, 5);
    for (int i = 0; i < ui::TCollection::MaxCollectionSize; ++i)
        ASSERT_TRUE(lines.AppendLine(i % 2 ? "" : "a"));
    const std::size_t used = base::MemoryBudget::Used();
    EXPECT_FALSE(lines.AppendLine("b"));
    EXPECT_FALSE(lines.AppendLine(""));
    EXPECT_EQ(lines.Count(), ui::TCollection::MaxCollectionSize);
    EXPECT_EQ(base::MemoryBudget::Used(), used);
}

} // namespace
} // namespace viewer
