// "Zugeingabe": the move dialog as a person sees and uses it, and the box that
// names the opening.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/commands.h"
#include "base/memory_budget.h"
#include "openings/last_classification.h"
#include "tests/case_name.h"
#include "tests/screen/app_fixture.h"
#include "ui/views/label.h"
#include "ui/views/window.h"

namespace kalmora::testing {
namespace {

constexpr std::uint8_t kYellow = 0x0E, kInputText = 0x12, kInputSelected = 0x10,
                       kButtonShortcut = 0x04, kButtonShadow = 0x01, kDesktop = 0x09;

// The dialog's bounds are screen positions: (2,2)-(78,22). Labels stand one
// column into their view, so do the texts of the input lines.
constexpr int kWhiteText = 17, kBlackText = 43;
int LabelRow(int move) {
    return 3 * move;
}
int FieldRow(int move) {
    return 3 * move + 1;
}
constexpr ui::TPoint kOkButton{25, 19}, kCancelButton{43, 19}, kCloseIcon{5, 2};

// The result box: 42 by 11, centred on the desktop (rows 1 to 23), so its
// text runs over columns 20-59 from row 8.
constexpr int kBoxTextX = 20, kBoxTextY = 8, kBoxTextWidth = 40;

// A UTF-8 text centred in the box's 40 columns, as the screen shows it.
std::string Centred(const std::string& utf8) {
    int columns = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++columns;
    const int before = (kBoxTextWidth - columns) / 2;
    return std::string(static_cast<std::size_t>(before), ' ') + utf8 +
           std::string(static_cast<std::size_t>(kBoxTextWidth - before - columns), ' ');
}

class MoveInputFixture : public AppFixture {
  protected:
    // Types the moves into the fields in record order, Tab between them.
    void TypeMoves(const std::vector<std::string>& moves) {
        for (std::size_t i = 0; i < moves.size(); ++i) {
            if (i > 0) Key(ui::kbTab);
            Type(moves[i]);
        }
    }
    // A row of the result box's text, from its first.
    std::string BoxRow(int row) const { return Text(kBoxTextX, kBoxTextY + row, kBoxTextWidth); }
    void Classify(const std::vector<std::string>& moves) {
        Command(app::cmMoveInput);
        TypeMoves(moves);
        Key(ui::kbEnter, 13);
    }
};

using MoveInputTest = MoveInputFixture;

TEST_F(MoveInputTest, DialogLayoutAtItsScreenPosition) {
    Command(app::cmMoveInput);
    EXPECT_EQ(Text(2, 2, 1), "╔");
    EXPECT_EQ(Text(77, 21, 1), "╝");
    EXPECT_EQ(Text(35, 2, 9), " Eingabe ");
    for (int move = 1; move <= 4; ++move) {
        const std::string n = std::to_string(move);
        EXPECT_EQ(Text(kWhiteText, LabelRow(move), 12), n + ".Zug Weiß: ") << move;
        EXPECT_EQ(Text(kBlackText, LabelRow(move), 15), n + ".Zug Schwarz: ") << move;
        // The input lines fill 21 columns each, green on blue.
        for (int x : {16, 36, 42, 62})
            EXPECT_EQ(Attr(x, FieldRow(move)), kInputText) << move << " at " << x;
        EXPECT_EQ(Attr(15, FieldRow(move)), kYellow);
        EXPECT_EQ(Attr(37, FieldRow(move)), kYellow);
        EXPECT_EQ(Text(16, FieldRow(move), 21), std::string(21, ' '));
    }
    EXPECT_EQ(Text(22, 19, 9), "   Ok    ");
    EXPECT_EQ(Text(42, 19, 9), " Cancel  ");
    // Outside the dialog the desktop stays as it was.
    EXPECT_EQ(Char(1, 10), 0xB2);
    EXPECT_EQ(Char(78, 10), 0xB2);
    EXPECT_EQ(Attr(1, 10), kDesktop);
}

TEST_F(MoveInputTest, ColoursOfFrameLabelsLinesAndButtons) {
    Command(app::cmMoveInput);
    EXPECT_EQ(Attr(2, 2), kYellow);          // active frame
    EXPECT_EQ(Attr(36, 2), kYellow);         // title
    EXPECT_EQ(Attr(kWhiteText, 3), kYellow); // label
    EXPECT_EQ(Attr(kWhiteText, 4), kInputText);
    EXPECT_EQ(Attr(26, 19), kYellow); // "k" of "Ok"
    EXPECT_EQ(Attr(kOkButton.x, 19), kButtonShortcut);
    EXPECT_EQ(Attr(kCancelButton.x, 19), kButtonShortcut);
    EXPECT_EQ(Char(31, 19), 0xDC); // the shadow beside the face
    EXPECT_EQ(Attr(31, 19), kButtonShadow);
    EXPECT_EQ(Char(25, 20), 0xDF); // and below it
    EXPECT_EQ(Attr(25, 20), kButtonShadow);
    // Selected text: black on blue.
    Type("e4");
    Key(ui::kbHome, 0, ui::kbShiftMask);
    EXPECT_EQ(Attr(kWhiteText, 4), kInputSelected);
    EXPECT_EQ(Attr(kWhiteText + 1, 4), kInputSelected);
    EXPECT_EQ(Attr(kWhiteText + 2, 4), kInputText);
}

TEST_F(MoveInputTest, FocusStartsOnMoveOneWhite) {
    Command(app::cmMoveInput);
    const ui::ScreenBuffer s = Screen();
    EXPECT_TRUE(s.cursorVisible);
    EXPECT_EQ(s.cursor, (ui::TPoint{kWhiteText, 4}));
    Type("e4");
    EXPECT_EQ(Text(kWhiteText, 4, 3), "e4 ");
    EXPECT_EQ(Screen().cursor, (ui::TPoint{kWhiteText + 2, 4}));
}

TEST_F(MoveInputTest, TabWalksTheFieldsInRecordOrderThenTheButtons) {
    Command(app::cmMoveInput);
    TypeMoves({"a", "b", "c", "d", "e", "f", "g", "h"});
    for (int move = 1; move <= 4; ++move) {
        EXPECT_EQ(Text(kWhiteText, FieldRow(move), 1), std::string(1, "aceg"[move - 1]));
        EXPECT_EQ(Text(kBlackText, FieldRow(move), 1), std::string(1, "bdfh"[move - 1]));
    }
    // On past the buttons and round to move 1 White, whose text is then
    // selected so that typing replaces it; Shift+Tab goes back.
    Key(ui::kbTab);
    Key(ui::kbTab);
    EXPECT_FALSE(Screen().cursorVisible); // a button has the focus
    Key(ui::kbTab);
    EXPECT_EQ(Attr(kWhiteText, 4), kInputSelected);
    Type("x");
    EXPECT_EQ(Text(kWhiteText, 4, 2), "x ");
    Key(ui::kbShiftTab);
    Key(ui::kbShiftTab);
    Key(ui::kbShiftTab);
    Type("y");
    EXPECT_EQ(Text(kBlackText, FieldRow(4), 2), "y ");
}

TEST_F(MoveInputTest, ASeventhCharacterCannotBeTyped) {
    Command(app::cmMoveInput);
    Type("abcdefg");
    EXPECT_EQ(Text(kWhiteText, 4, 8), "abcdef  ");
    // Not even over the arrow column or by scrolling.
    EXPECT_EQ(Text(16, 4, 1), " ");
    EXPECT_EQ(Text(36, 4, 1), " ");
}

TEST_F(MoveInputTest, UmlautsAreStoredAsCodePage437) {
    Command(app::cmMoveInput);
    Type("Weiß");
    EXPECT_EQ(Text(kWhiteText, 4, 4), "Weiß");
    ASSERT_NE(App().MoveDialog, nullptr);
    std::array<std::uint8_t, 56> image{};
    ASSERT_EQ(App().MoveDialog->DataSize(), image.size());
    App().MoveDialog->GetData(image.data());
    EXPECT_EQ(image[0], 4);
    EXPECT_EQ(image[1], 0x57);
    EXPECT_EQ(image[2], 0x65);
    EXPECT_EQ(image[3], 0x69);
    EXPECT_EQ(image[4], 0xE1);
    EXPECT_EQ(image[5], 0);
    EXPECT_EQ(image[7], 0); // move 1 Black is empty
}

TEST_F(MoveInputTest, LabelFocusesItsLineAndShowsTheFocusedLook) {
    Command(app::cmMoveInput);
    ASSERT_NE(App().MoveDialog, nullptr);
    std::vector<const ui::TLabel*> labels;
    for (const auto& v : App().MoveDialog->Subviews())
        if (const auto* label = dynamic_cast<const ui::TLabel*>(v.get())) labels.push_back(label);
    ASSERT_EQ(labels.size(), 8u);
    auto lit = [&] {
        std::string s;
        for (const ui::TLabel* l : labels)
            s += l->Light() ? '*' : '.';
        return s;
    };
    EXPECT_EQ(lit(), "*.......");
    Click({kBlackText + 3, LabelRow(2)}); // on "2.Zug Schwarz: "
    EXPECT_EQ(lit(), "...*....");
    Type("d5");
    EXPECT_EQ(Text(kBlackText, FieldRow(2), 2), "d5");
    EXPECT_EQ(Text(kWhiteText, FieldRow(1), 2), "  ");
    Key(ui::kbTab);
    EXPECT_EQ(lit(), "....*...");
    Key(ui::kbTab);
    Key(ui::kbTab);
    Key(ui::kbTab);
    Key(ui::kbTab); // on the OK button
    EXPECT_EQ(lit(), "........");
}

TEST_F(MoveInputTest, ClickInAFieldFocusesIt) {
    Command(app::cmMoveInput);
    Click({kWhiteText + 5, FieldRow(3)});
    Type("Lb5");
    EXPECT_EQ(Text(kWhiteText, FieldRow(3), 3), "Lb5");
}

struct CancelCase {
    const char* how;
};

class MoveCancelTest : public MoveInputFixture, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(MoveCancelTest, BeepsOnceAndChangesNothing) {
    openings::OpeningName = "Spanisch";
    openings::SeeUnder = "Spanisch";
    Command(app::cmMoveInput);
    TypeMoves({"e4", "c5"});
    const std::string how = GetParam().how;
    if (how == "button")
        Click(kCancelButton);
    else if (how == "hotkey")
        Alt('c');
    else if (how == "esc")
        Key(ui::kbEsc, 27);
    else if (how == "close icon")
        Click(kCloseIcon);
    else if (how == "enter on cancel") {
        // From move 1 Black past six fields and OK: the focused Cancel takes
        // Enter from the default button.
        for (int i = 0; i < 8; ++i)
            Key(ui::kbTab);
        Key(ui::kbEnter, 13);
    }
    EXPECT_EQ(Bells(), 1) << how;
    EXPECT_EQ(Find("Eingabe").y, -1) << how;
    EXPECT_EQ(Find("Openingname").y, -1) << how;
    EXPECT_EQ(Char(40, 10), 0xB2) << how;
    EXPECT_EQ(openings::OpeningName, "Spanisch");
    EXPECT_EQ(openings::SeeUnder, "Spanisch");
    // A new dialog starts empty.
    Command(app::cmMoveInput);
    EXPECT_EQ(Text(kWhiteText, 4, 6), std::string(6, ' '));
    EXPECT_EQ(Text(kBlackText, 4, 6), std::string(6, ' '));
}

INSTANTIATE_TEST_SUITE_P(Ways, MoveCancelTest,
                         ::testing::Values(CancelCase{"button"}, CancelCase{"hotkey"},
                                           CancelCase{"esc"}, CancelCase{"close icon"},
                                           CancelCase{"enter on cancel"}),
                         kalmora::testing::NamedByHow());

using ClassificationBoxTest = MoveInputFixture;

TEST_F(ClassificationBoxTest, ThroughTheMenuSpanisch) {
    Alt('s');
    Key(ui::kbEnter, 13); // "Zugeingabe"
    ASSERT_EQ(Text(35, 2, 9), " Eingabe ");
    TypeMoves({"e4", "e5", "Sf3", "Sc6", "Lb5"});
    Key(ui::kbEnter, 13);
    EXPECT_EQ(Find("Eingabe").y, -1);
    EXPECT_EQ(Text(19, 7, 1), "╔");
    EXPECT_EQ(Text(60, 17, 1), "╝");
    EXPECT_NE(Text(19, 7, 42).find(" Kalmora V1.5 "), std::string::npos);
    EXPECT_EQ(BoxRow(0), std::string(40, ' '));
    EXPECT_EQ(BoxRow(1), std::string(9, ' ') + "Openingname: Spanisch" + std::string(10, ' '));
    EXPECT_EQ(BoxRow(2), std::string(40, ' '));
    EXPECT_EQ(BoxRow(3), std::string(9, ' ') + "siehe unter: Spanisch" + std::string(10, ' '));
    EXPECT_EQ(Text(38, 15, 2), "OK");
    EXPECT_EQ(Attr(38, 15), kButtonShortcut);
    EXPECT_EQ(openings::OpeningName, "Spanisch");
    EXPECT_EQ(Bells(), 0);
}

struct BoxCase {
    std::vector<std::string> moves;
    std::vector<std::string> rows; // the text's rows from the first, centred
};

class ClassificationRowsTest : public MoveInputFixture,
                               public ::testing::WithParamInterface<BoxCase> {};

TEST_P(ClassificationRowsTest, ShowsTheRowsCentred) {
    const BoxCase& c = GetParam();
    Classify(c.moves);
    for (std::size_t i = 0; i < c.rows.size(); ++i)
        EXPECT_EQ(BoxRow(static_cast<int>(i)),
                  c.rows[i].empty() ? std::string(40, ' ') : Centred(c.rows[i]))
            << "row " << i;
    // The rows below the text stay empty down to the button.
    for (int i = static_cast<int>(c.rows.size()); i < 7; ++i)
        EXPECT_EQ(BoxRow(i), std::string(40, ' ')) << "row " << i;
}

INSTANTIATE_TEST_SUITE_P(Texts, ClassificationRowsTest,
                         ::testing::Values(
                             // Nothing typed: the name stays empty.
                             BoxCase{{}, {"", "Openingname: ", "", "siehe unter: nicht gefunden"}},
                             // 42 columns: the line breaks after "im", both continuations centred.
                             BoxCase{{"e4", "e5", "Sf3", "Sc6", "Lc4", "Sf6"},
                                     {"", "Openingname: Zweispringerspiel im", "Nachzuge", "",
                                      "siehe unter: Zweispringerspiel im", "Nachzuge"}},
                             BoxCase{{"e4", "g6"},
                                     {"", "Openingname: Robatsch-Verteidigung", "",
                                      "siehe unter: ist nicht enthalten", "(ähnlich der Pirc)"}}),
                         [](const auto& testCase) {
                             std::string moves;
                             for (const std::string& move : testCase.param.moves)
                                 moves += (moves.empty() ? "" : "_") + move;
                             return kalmora::testing::TestName(moves);
                         });

TEST_F(ClassificationBoxTest, UmlautsInTheBoxShowAsTyped) {
    Classify({"e4", "e5", "f4"});
    EXPECT_NE(Find("Openingname: Königsgambit").y, -1);
    EXPECT_NE(Find("siehe unter: Königsgambit").y, -1);
}

struct BoxCloseCase {
    const char* how;
};

class ClassificationCloseTest : public MoveInputFixture,
                                public ::testing::WithParamInterface<BoxCloseCase> {};

TEST_P(ClassificationCloseTest, ClosesWithoutBeepAndNothingFollows) {
    Classify({"c4"});
    ASSERT_NE(Find("Openingname: Bremer Partie").y, -1);
    const std::string how = GetParam().how;
    CloseDialog(how, {19, 7}, "OK", 'o');
    EXPECT_EQ(Find("Openingname").y, -1) << how;
    EXPECT_EQ(Find("Eingabe").y, -1) << how;
    EXPECT_EQ(Bells(), 0) << how;
    EXPECT_EQ(Char(40, 12), 0xB2) << how;
    EXPECT_EQ(openings::OpeningName, "Bremer Partie");
    EXPECT_EQ(openings::SeeUnder, "Bremer Partie");
}

INSTANTIATE_TEST_SUITE_P(Ways, ClassificationCloseTest,
                         ::testing::Values(BoxCloseCase{"enter"}, BoxCloseCase{"esc"},
                                           BoxCloseCase{"button"}, BoxCloseCase{"hotkey"},
                                           BoxCloseCase{"icon"}),
                         kalmora::testing::NamedByHow());

TEST_F(ClassificationBoxTest, OkButtonOfTheDialogClassifies) {
    Command(app::cmMoveInput);
    TypeMoves({"d4", "d5", "c4", "dc4:"});
    Click(kOkButton);
    EXPECT_NE(Find("Openingname: Angenommenes Damengambit").y, -1);
    EXPECT_NE(Find("siehe unter: Klassisches Damengambit").y, -1);
}

TEST_F(ClassificationBoxTest, ANewClassificationReplacesTheOld) {
    Classify({"e4", "c5"});
    Key(ui::kbEnter, 13);
    EXPECT_EQ(openings::OpeningName, "Sizilianisch");
    Classify({"b3"});
    EXPECT_NE(Find("Openingname: Larsen-Eröffnung").y, -1);
    EXPECT_NE(Find("siehe unter: ist nicht enthalten").y, -1);
    Key(ui::kbEnter, 13);
    Classify({"x"});
    EXPECT_TRUE(openings::OpeningName.Empty());
    EXPECT_EQ(openings::SeeUnder, "nicht gefunden");
}

TEST_F(ClassificationBoxTest, LowMemoryShowsTheMessageInsteadOfTheBox) {
    Command(app::cmMoveInput);
    Type("c4");
    base::MemoryBudget::SetLimit(base::MemoryBudget::Used() + 100);
    Key(ui::kbEnter, 13);
    EXPECT_EQ(Find("Openingname").y, -1);
    EXPECT_NE(Find("Nicht genug Speicher zur").y, -1);
    // The classification itself took place.
    EXPECT_EQ(openings::OpeningName, "Bremer Partie");
    base::MemoryBudget::ClearLimit();
    Key(ui::kbEnter, 13);
    EXPECT_EQ(Find("Nicht genug Speicher").y, -1);
    EXPECT_EQ(Bells(), 0);
}

} // namespace
} // namespace kalmora::testing
