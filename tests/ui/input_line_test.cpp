// The input line on a small dialog of its own: editing keys, insert and
// overwrite, selection by keys and mouse, scrolling between the arrow marks,
// and its data.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/ui/widget_fixture.h"
#include "ui/views/input_line.h"
#include "ui/views/label.h"
#include "ui/views/window.h"

namespace kalmora::testing {
namespace {

// In a dialog the line's text, its selection and its arrows come from the
// program's entries 50, 51 and 52.
constexpr std::uint8_t kText = WidgetFixture::Entry(50), kSelected = WidgetFixture::Entry(51),
                       kArrows = WidgetFixture::Entry(52);
constexpr std::uint8_t kLeftArrow = 0x11, kRightArrow = 0x10;

// The line is 10 columns wide on screen row 8 from column 12: its text
// shows in columns 13-20 and the arrows stand in columns 12 and 21.
constexpr int kRow = 8, kLeftEdge = 12, kFirstText = 13, kRightEdge = 21, kShown = 8;

class InputLineTest : public WidgetFixture {
  protected:
    // Puts a dialog with one input line on the desktop.
    void ShowLine(int maxLen) {
        auto dialog = std::make_unique<ui::TDialog>(ui::TRect(10, 5, 40, 10), "Probe");
        line_ = dialog->Insert(
            std::make_unique<ui::TInputLine>(ui::TRect(2, 2, 2 + kShown + 2, 3), maxLen));
        Show(std::move(dialog));
    }
    std::string Shown() const { return Text(kFirstText, kRow, kShown); }
    // Which of the shown columns are selected, as '#' and '.'.
    std::string SelectedColumns() const {
        std::string s;
        for (int x = kFirstText; x < kFirstText + kShown; ++x)
            s += Attr(x, kRow) == kSelected ? '#' : '.';
        return s;
    }
    int CursorColumn() const { return Screen().cursor.x - kFirstText; }
    void SetLineData(std::string_view text) {
        std::vector<std::uint8_t> image(line_->DataSize());
        image[0] = static_cast<std::uint8_t>(text.size());
        std::copy(text.begin(), text.end(), image.begin() + 1);
        line_->SetData(image.data());
        Settle();
    }

    ui::TInputLine* line_ = nullptr;
};

// One step of a case: a key (with its shift state), or text typed.
struct Step {
    std::uint16_t key;
    std::uint8_t shift = 0;
    const char* text = "";
};
Step Typed(const char* text) {
    return {ui::kbNoKey, 0, text};
}
Step Shifted(std::uint16_t key) {
    return {key, ui::kbShiftMask};
}

struct EditCase {
    const char* name;
    int maxLen;
    std::vector<Step> steps;
    std::string text;
    int cursor;
};

class InputLineEditTest : public InputLineTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(InputLineEditTest, KeysEditTheText) {
    const EditCase& c = GetParam();
    ShowLine(c.maxLen);
    for (const Step& s : c.steps) {
        if (s.key == ui::kbNoKey)
            Type(s.text);
        else
            Key(s.key, 0, s.shift);
    }
    EXPECT_EQ(line_->data, c.text);
    EXPECT_EQ(line_->curPos, c.cursor);
    EXPECT_EQ(Shown().substr(0, c.text.size()), c.text);
    EXPECT_EQ(CursorColumn(), c.cursor);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputLineEditTest,
    ::testing::Values(
        EditCase{"Insert", 6, {Typed("abc"), {ui::kbLeft}, {ui::kbLeft}, Typed("X")}, "aXbc", 2},
        EditCase{"HomeEnd",
                 6,
                 {Typed("abc"), {ui::kbHome}, Typed("X"), {ui::kbEnd}, Typed("Y")},
                 "XabcY",
                 5},
        EditCase{"RightStopsAtEnd",
                 6,
                 {Typed("ab"), {ui::kbHome}, {ui::kbRight}, {ui::kbRight}, {ui::kbRight}},
                 "ab",
                 2},
        EditCase{"LeftStopsAtStart",
                 6,
                 {Typed("ab"), {ui::kbLeft}, {ui::kbLeft}, {ui::kbLeft}},
                 "ab",
                 0},
        EditCase{"Backspace", 6, {Typed("abc"), {ui::kbLeft}, {ui::kbBack}}, "ac", 1},
        EditCase{"BackspaceAtStart", 6, {Typed("abc"), {ui::kbHome}, {ui::kbBack}}, "abc", 0},
        EditCase{"Delete", 6, {Typed("abc"), {ui::kbHome}, {ui::kbDel}}, "bc", 0},
        EditCase{"DeleteAtEnd", 6, {Typed("abc"), {ui::kbDel}}, "abc", 3},
        EditCase{"Overwrite", 6, {Typed("abc"), {ui::kbHome}, {ui::kbIns}, Typed("XY")}, "XYc", 2},
        EditCase{"OverwritePastEndAppends",
                 6,
                 {Typed("ab"), {ui::kbLeft}, {ui::kbIns}, Typed("XYZ")},
                 "aXYZ",
                 4},
        EditCase{"InsTwiceInsertsAgain",
                 6,
                 {Typed("ab"), {ui::kbHome}, {ui::kbIns}, {ui::kbIns}, Typed("X")},
                 "Xab",
                 1},
        EditCase{"FullRefusesInsert", 3, {Typed("abcd"), {ui::kbHome}, Typed("X")}, "abc", 0},
        EditCase{"FullAllowsOverwrite",
                 3,
                 {Typed("abc"), {ui::kbHome}, {ui::kbIns}, Typed("X")},
                 "Xbc",
                 1},
        EditCase{"ShiftLeftSelectsTypingReplaces",
                 6,
                 {Typed("abcd"), Shifted(ui::kbLeft), Shifted(ui::kbLeft), Typed("X")},
                 "abX",
                 3},
        EditCase{"ShiftHomeThenDelete", 6, {Typed("abc"), Shifted(ui::kbHome), {ui::kbDel}}, "", 0},
        EditCase{"ShiftEndThenBackspace",
                 6,
                 {Typed("abcd"), {ui::kbHome}, {ui::kbRight}, Shifted(ui::kbEnd), {ui::kbBack}},
                 "a",
                 1},
        EditCase{"SelectionTurnsAround",
                 6,
                 {Typed("abcd"),
                  {ui::kbLeft},
                  Shifted(ui::kbLeft),
                  Shifted(ui::kbRight),
                  Shifted(ui::kbRight),
                  Typed("X")},
                 "abcX",
                 4},
        EditCase{"PlainArrowDropsSelection",
                 6,
                 {Typed("abc"), Shifted(ui::kbHome), {ui::kbRight}, Typed("X")},
                 "aXbc",
                 2},
        EditCase{"ReplacingSelectionWhenFull",
                 3,
                 {Typed("abc"), Shifted(ui::kbLeft), Typed("XY")},
                 "abX",
                 3},
        EditCase{"CtrlArrowsByWords",
                 12,
                 {Typed("a bc d"),
                  {ui::kbCtrlLeft},
                  Typed("X"),
                  {ui::kbHome},
                  {ui::kbCtrlRight},
                  Typed("Y")},
                 "a Ybc Xd",
                 3},
        // The WordStar control keys.
        EditCase{"CtrlSLeftCtrlDRight",
                 6,
                 {Typed("abc"),
                  {ui::CtrlLetterCode('s')},
                  {ui::CtrlLetterCode('s')},
                  {ui::CtrlLetterCode('d')},
                  Typed("X")},
                 "abXc",
                 3},
        EditCase{"CtrlACtrlFByWords",
                 12,
                 {Typed("a bc d"),
                  {ui::CtrlLetterCode('a')},
                  Typed("X"),
                  {ui::kbHome},
                  {ui::CtrlLetterCode('f')},
                  Typed("Y")},
                 "a Ybc Xd",
                 3},
        EditCase{
            "CtrlGDeletes", 6, {Typed("abc"), {ui::kbHome}, {ui::CtrlLetterCode('g')}}, "bc", 0},
        EditCase{"CtrlVOverwrites",
                 6,
                 {Typed("abc"), {ui::kbHome}, {ui::CtrlLetterCode('v')}, Typed("XY")},
                 "XYc",
                 2},
        EditCase{"CtrlYClears", 6, {Typed("abc"), {ui::kbLeft}, {ui::CtrlLetterCode('y')}}, "", 0},
        EditCase{"OtherCtrlLettersTypeNothing",
                 6,
                 {Typed("ab"),
                  {ui::CtrlLetterCode('e')},
                  {ui::CtrlLetterCode('x')},
                  {ui::CtrlLetterCode('q')}},
                 "ab",
                 2}),
    [](const ::testing::TestParamInfo<EditCase>& c) { return std::string(c.param.name); });

TEST_F(InputLineTest, ColoursAndInsertCursor) {
    ShowLine(6);
    Type("abc");
    EXPECT_EQ(Attr(kLeftEdge, kRow), kText);
    EXPECT_EQ(Attr(kFirstText, kRow), kText);
    EXPECT_EQ(Attr(kRightEdge, kRow), kText);
    EXPECT_EQ(SelectedColumns(), "........");
    const ui::ScreenBuffer insert = Screen();
    EXPECT_TRUE(insert.cursorVisible);
    EXPECT_TRUE(insert.cursorInsert); // the normal cursor while inserting
    Key(ui::kbIns);
    EXPECT_TRUE(line_->Overwriting());
    EXPECT_FALSE(Screen().cursorInsert); // the block cursor for overwriting
}

TEST_F(InputLineTest, TextWiderThanTheLineScrollsBetweenArrows) {
    ShowLine(20);
    Type("abcdefghijkl");
    // The end is in view and the cursor stands behind it, on the arrow column.
    EXPECT_EQ(Shown(), "efghijkl");
    EXPECT_EQ(Char(kLeftEdge, kRow), kLeftArrow);
    EXPECT_EQ(Attr(kLeftEdge, kRow), kArrows);
    EXPECT_EQ(Char(kRightEdge, kRow), ' ');
    EXPECT_EQ(Screen().cursor, (ui::TPoint{kRightEdge, kRow}));
    Key(ui::kbHome);
    EXPECT_EQ(Shown(), "abcdefgh");
    EXPECT_EQ(Char(kLeftEdge, kRow), ' ');
    EXPECT_EQ(Char(kRightEdge, kRow), kRightArrow);
    EXPECT_EQ(Attr(kRightEdge, kRow), kArrows);
    EXPECT_EQ(CursorColumn(), 0);
    // Walking right past the last shown column moves the text by one.
    for (int i = 0; i < 9; ++i)
        Key(ui::kbRight);
    EXPECT_EQ(Shown(), "bcdefghi");
    EXPECT_EQ(Char(kLeftEdge, kRow), kLeftArrow);
    EXPECT_EQ(Char(kRightEdge, kRow), kRightArrow);
    EXPECT_EQ(CursorColumn(), 8);
    // Deleting from the end draws the text back into the field.
    Key(ui::kbEnd);
    for (int i = 0; i < 3; ++i)
        Key(ui::kbBack);
    EXPECT_EQ(Shown(), "bcdefghi");
    EXPECT_EQ(line_->data, "abcdefghi");
    Key(ui::kbBack);
    EXPECT_EQ(Shown(), "abcdefgh");
    EXPECT_EQ(Char(kLeftEdge, kRow), ' ');
    EXPECT_EQ(Char(kRightEdge, kRow), ' ');
}

TEST_F(InputLineTest, MouseDragSelects) {
    ShowLine(20);
    Type("abcdefgh");
    Press({kFirstText + 1, kRow});
    Drag({kFirstText + 4, kRow});
    Release({kFirstText + 4, kRow});
    EXPECT_EQ(SelectedColumns(), ".###....");
    EXPECT_EQ(CursorColumn(), 4);
    Type("X");
    EXPECT_EQ(line_->data, "aXefgh");
    // Dragging to the left selects the same way.
    Press({kFirstText + 3, kRow});
    Drag({kFirstText, kRow});
    Release({kFirstText, kRow});
    EXPECT_EQ(SelectedColumns(), "###.....");
    EXPECT_EQ(CursorColumn(), 0);
}

TEST_F(InputLineTest, ClickPlacesTheCursorAndDoubleClickSelectsAll) {
    ShowLine(20);
    Type("abcd");
    Click({kFirstText + 2, kRow});
    EXPECT_EQ(CursorColumn(), 2);
    EXPECT_EQ(SelectedColumns(), "........");
    Click({kFirstText + 7, kRow}); // behind the text
    EXPECT_EQ(CursorColumn(), 4);
    DoubleClick({kFirstText + 1, kRow});
    EXPECT_EQ(SelectedColumns(), "####....");
    Type("Z");
    EXPECT_EQ(line_->data, "Z");
}

TEST_F(InputLineTest, DraggingPastAnEdgeScrolls) {
    ShowLine(20);
    Type("abcdefghijkl");
    Key(ui::kbHome);
    Press({kFirstText + 2, kRow});
    Drag({kRightEdge, kRow});
    Drag({kRightEdge + 1, kRow});
    Release({kRightEdge + 1, kRow});
    EXPECT_EQ(Shown(), "cdefghij");
    EXPECT_EQ(line_->selStart, 2);
    EXPECT_EQ(line_->selEnd, 10);
    // Clicks on the left arrow move back one step each.
    Click({kLeftEdge, kRow});
    Click({kLeftEdge, kRow});
    EXPECT_EQ(Shown(), "abcdefgh");
    EXPECT_EQ(Char(kLeftEdge, kRow), ' ');
}

TEST_F(InputLineTest, SetDataShowsTheTextSelectedSoTypingReplacesIt) {
    ShowLine(6);
    SetLineData("abc");
    EXPECT_EQ(Shown(), "abc     ");
    EXPECT_EQ(SelectedColumns(), "###.....");
    EXPECT_EQ(CursorColumn(), 3);
    Type("Z");
    EXPECT_EQ(line_->data, "Z");
    EXPECT_EQ(SelectedColumns(), "........");
}

TEST_F(InputLineTest, DataIsALengthPrefixedStringOfMaxLenPlusOneBytes) {
    ShowLine(6);
    EXPECT_EQ(line_->DataSize(), 7u);
    Type("Weiß");
    std::array<std::uint8_t, 8> image;
    image.fill(0xAA);
    line_->GetData(image.data());
    const std::array<std::uint8_t, 8> expected{4, 0x57, 0x65, 0x69, 0xE1, 0, 0, 0xAA};
    EXPECT_EQ(image, expected);
    // A length byte above the maximum keeps the first six characters.
    const std::array<std::uint8_t, 7> tooLong{9, 'a', 'b', 'c', 'd', 'e', 'f'};
    line_->SetData(tooLong.data());
    EXPECT_EQ(line_->data, "abcdef");
}

TEST_F(InputLineTest, AltAndControlCharactersTypeNothing) {
    ShowLine(6);
    Type("ab");
    // Alt with a character and control characters type nothing.
    Key(ui::kbNoKey, '.', ui::kbAltMask);
    Key(ui::kbNoKey, 9);
    EXPECT_EQ(line_->data, "ab");
}

// Two lines, the second with a label above it that marks its hot letter.
TEST_F(InputLineTest, LabelHotLetterAndClickFocusTheLinkedLine) {
    auto dialog = std::make_unique<ui::TDialog>(ui::TRect(10, 5, 40, 12), "Probe");
    auto* first = dialog->Insert(std::make_unique<ui::TInputLine>(ui::TRect(2, 1, 12, 2), 6));
    auto* second = dialog->Insert(std::make_unique<ui::TInputLine>(ui::TRect(2, 4, 12, 5), 6));
    auto* label =
        dialog->Insert(std::make_unique<ui::TLabel>(ui::TRect(2, 3, 12, 4), "~Z~weite", second));
    dialog->SelectNext(false);
    Show(std::move(dialog));
    EXPECT_EQ(Text(13, 9, 6), "Zweite");
    EXPECT_FALSE(label->Light());
    // The focused line takes the plain letter; Alt with it goes to the link.
    Type("z");
    EXPECT_EQ(first->data, "z");
    Alt('z');
    EXPECT_TRUE(label->Light());
    Type("a");
    EXPECT_EQ(second->data, "a");
    Key(ui::kbTab);
    EXPECT_FALSE(label->Light());
    EXPECT_EQ(Screen().cursor.y, 7);
    Click({14, 9});
    EXPECT_TRUE(label->Light());
    EXPECT_EQ(Screen().cursor.y, 10);
}

} // namespace
} // namespace kalmora::testing
