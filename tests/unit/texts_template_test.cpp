// Every opening text keeps the one layout: the heading with the menu's name
// and the defining moves, the same sections in the same order, and filled
// paragraphs.
#include "shipped_texts.h"
#include "text_template.h"

#include "base/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using text_template::FirstLayoutProblem;
using text_template::FirstUnfilledLine;

const std::string kBox(72, '=');

// A text in the layout, with one line replaceable: lines joined by CR LF.
std::string Sound(const std::string& game = "A - B, Wien 1900, 1-0") {
    const std::string lines[] = {kBox,
                                 " Spanisch",
                                 " 1.e4 e5 2.Sf3 Sc6 3.Lb5 oder 3...a6",
                                 kBox,
                                 "",
                                 "Herkunft und Geschichte",
                                 "-----------------------",
                                 "Alt.",
                                 "",
                                 base::cp437::FromUtf8("Ideen und Pläne"),
                                 "---------------",
                                 "Druck.",
                                 "",
                                 "Hauptvarianten",
                                 "--------------",
                                 "A) Hauptweg",
                                 "   1.e4 e5 2.Sf3 Sc6 3.Lb5",
                                 "   Etwa ausgeglichen.",
                                 "",
                                 "Fallen und typische Fehler",
                                 "--------------------------",
                                 "Keine.",
                                 "",
                                 "Musterpartie",
                                 "------------",
                                 game,
                                 "",
                                 "Zum Merken",
                                 "----------",
                                 "  - Entwickeln."};
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

TEST(TextLayout, AcceptsTheLayoutAndNamesTheFirstBreak) {
    struct Case {
        const char* what;
        std::string text;
        const char* problem; // nullptr: keeps the layout
    };
    const Case cases[] = {
        {"the layout", Sound(), nullptr},
        {"a drawn model game", Sound("A - B, Wien 1900, remis"), nullptr},
        {"a consultation game", Sound("A, B und C - D, Wien 1900, 0-1"), nullptr},
        {"another menu name", Replace(Sound(), " Spanisch", " Spanische Partie"),
         "line 2: the heading does not name the menu entry"},
        {"a centred heading", Replace(Sound(), " Spanisch", "          Spanisch"),
         "line 2: the heading does not name the menu entry"},
        {"a heading line without moves",
         Replace(Sound(), " 1.e4 e5 2.Sf3", " Ruy Lopez 1.e4 e5 2.Sf3"),
         "line 3: the heading gives no moves from move 1"},
        {"words among the heading's moves", Replace(Sound(), "oder 3...a6", "mit 3...a6"),
         "line 3: the heading's line of moves holds \"mit\""},
        {"a second line of moves",
         Replace(Sound(), "3...a6\r\n",
                 "3...a6\r\n Abtausch: 1.e4 e5 2.Sf3 Sc6 3.Lb5 a6 4.Lc6:\r\n"),
         "line 4: the heading box does not close under its one line of moves"},
        {"a box of another width",
         Replace(Sound(), kBox + "\r\n\r\n", std::string(74, '=') + "\r\n\r\n"),
         "line 4: the heading box does not close under its one line of moves"},
        {"no blank line after the heading", Replace(Sound(), kBox + "\r\n\r\n", kBox + "\r\n"),
         "line 5: no blank line after the heading"},
        {"another section name",
         Replace(Sound(), "Herkunft und Geschichte\r\n-----------------------",
                 "Herkunft des Namens\r\n-------------------"),
         "line 6: section \"Herkunft des Namens\" where \"Herkunft und Geschichte\" belongs"},
        {"sections swapped",
         Replace(Sound(),
                 "Hauptvarianten\r\n--------------\r\nA) Hauptweg\r\n   1.e4 e5 2.Sf3 Sc6 3.Lb5\r\n"
                 "   Etwa ausgeglichen.\r\n\r\n"
                 "Fallen und typische Fehler\r\n--------------------------\r\nKeine.",
                 "Fallen und typische Fehler\r\n--------------------------\r\nKeine.\r\n\r\n"
                 "Hauptvarianten\r\n--------------\r\nA) Hauptweg\r\n   1.e4 e5 2.Sf3 Sc6 3.Lb5\r\n"
                 "   Etwa ausgeglichen."),
         "line 14: section \"Fallen und typische Fehler\" where \"Hauptvarianten\" belongs"},
        {"a short underline", Replace(Sound(), "--------------\r\nA)", "----------\r\nA)"),
         "line 15: the underline is not as long as the title"},
        {"no blank line before a section", Replace(Sound(), "Druck.\r\n\r\n", "Druck.\r\n"),
         "line 12: no blank line before a section"},
        {"a model game without its result", Sound("A - B, Wien 1900"),
         "line 26: the model game is not named as \"A - B, Ort 1900, 1-0\""},
        {"a model game ending in a full stop", Sound("A - B, Wien 1900, 1-0."),
         "line 26: the model game is not named as \"A - B, Ort 1900, 1-0\""},
        {"a drawn model game as 1/2-1/2", Sound("A - B, Wien 1900, 1/2-1/2"),
         "line 26: the model game is not named as \"A - B, Ort 1900, 1-0\""},
        {"a model game without its year", Sound("A - B, Wien, 1-0"),
         "line 26: the model game is not named as \"A - B, Ort 1900, 1-0\""},
        {"a model game without its players' dash", Sound("A und B, Wien 1900, 1-0"),
         "line 26: the model game is not named as \"A - B, Ort 1900, 1-0\""},
        {"a blank line under a variation's title",
         Replace(Sound(), "A) Hauptweg\r\n", "A) Hauptweg\r\n\r\n"),
         "line 17: a blank line under a variation's title"},
        {"a comment set off with a label", Replace(Sound(), "   Etwa", "   Bewertung: Etwa"),
         "line 18: a comment set off with \"Bewertung:\""},
        {"a list item at another indentation", Replace(Sound(), "Druck.", " - Druck."),
         "line 12: a list item not indented by two blanks"},
        {"a trap in prose", Replace(Sound(), "Keine.", "Keine:\r\n\r\n   1.e4 e5\r\n\r\n   Gut."),
         nullptr},
        {"a list among the traps", Replace(Sound(), "Keine.", "  - Keine."),
         "line 22: a list among the traps; they are told in prose"},
        {"a heading among the traps", Replace(Sound(), "Keine.", "Matt\r\n   1.e4 e5\r\n   Gut."),
         "line 22: a heading among the traps; they are told in prose"},
        {"a trap's moves at another depth", Replace(Sound(), "Keine.", "Keine:\r\n\r\n    1.e4 e5"),
         "line 24: a trap's line at another depth than 0, 3 or 6"},
        {"a trap's moves not set off",
         Replace(Sound(), "Keine.", "Keine:\r\n\r\n   Sieh:\r\n   1.e4 e5"),
         "line 25: a trap's moves not set off by a blank line"},
        {"prose between the variations",
         Replace(Sound(), "   Etwa ausgeglichen.\r\n",
                 "   Etwa ausgeglichen.\r\n\r\nMehr dazu unten.\r\n"),
         "line 20: a line among the variations that is no lettered variation"},
        {"prose under \"Zum Merken\"", Replace(Sound(), "  - Entwickeln.", "Entwickeln."),
         "line 30: \"Zum Merken\" holds more than its list"},
        {"the last section missing",
         Replace(Sound(), "\r\nZum Merken\r\n----------\r\n  - Entwickeln.\r\n", ""),
         "the section \"Zum Merken\" is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto problem = FirstLayoutProblem(c.text, "Spanisch");
        if (c.problem == nullptr)
            EXPECT_FALSE(problem.has_value()) << *problem;
        else
            EXPECT_EQ(base::cp437::ToUtf8(problem.value_or("keeps the layout")), c.problem);
    }
    // A menu name in lower case stands in the heading with a capital.
    const std::string capital = Replace(Sound(), " Spanisch", " Klassisches Damengambit");
    EXPECT_FALSE(FirstLayoutProblem(capital, "klassisches Damengambit").has_value());
    EXPECT_EQ(FirstLayoutProblem(Replace(capital, " K", " k"), "klassisches Damengambit"),
              "line 2: the heading does not name the menu entry");
}

TEST(TextLayout, FindsTheFirstLineLeftShortInAParagraph) {
    const std::string filled = std::string(70, 'x') + " ist\r\nlang genug.\r\n";
    const std::string shortLine = "Kurz\r\nund weiter.\r\n";
    EXPECT_EQ(FirstUnfilledLine(filled), std::nullopt);
    EXPECT_EQ(FirstUnfilledLine("Eins.\r\n\r\n" + shortLine), 3);
    // The word that would have fitted counts with the blank before it.
    EXPECT_EQ(FirstUnfilledLine(std::string(71, 'x') + "\r\nabcd\r\n"), 1);
    EXPECT_EQ(FirstUnfilledLine(std::string(71, 'x') + "\r\nabcde\r\n"), std::nullopt);
    // Move lines, a game's heading and lines of another indentation are no
    // part of a prose paragraph.
    EXPECT_EQ(FirstUnfilledLine("Kurz\r\n   1.e4 e5\r\n   2.Sf3\r\nKurz\r\n   und dann\r\n"),
              std::nullopt);
    EXPECT_EQ(FirstUnfilledLine("A - B, Wien 1900, 1-0\r\nEine kurze Partie.\r\n"), std::nullopt);
    EXPECT_EQ(FirstUnfilledLine("   1.e4 e5 2.Sf3\r\n   Sc6 3.Lb5\r\n   Kurz\r\n   und so.\r\n"),
              3);
    // A line that starts with moves but goes on in words is prose.
    EXPECT_EQ(FirstUnfilledLine("Stark ist\r\n4.de5: fe4: mit Angriff.\r\n"), 1);
    // A list item's lines run two columns deeper than its dash.
    EXPECT_EQ(FirstUnfilledLine("  - Kurz\r\n    und so.\r\n"), 1);
    EXPECT_EQ(FirstUnfilledLine("  - Eins.\r\n  - Zwei.\r\n"), std::nullopt);
}

class ShippedTextLayout : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedTextLayout, KeepsTheOneLayout) {
    const std::string& code = GetParam();
    const auto bytes = shipped_texts::ReadDataFile(code);
    ASSERT_TRUE(bytes.has_value()) << "data/" << code << " is missing";
    const auto problem = FirstLayoutProblem(*bytes, shipped_texts::MenuName(code));
    EXPECT_FALSE(problem.has_value()) << "data/" << code << ", " << base::cp437::ToUtf8(*problem);
    const auto unfilled = FirstUnfilledLine(*bytes);
    EXPECT_FALSE(unfilled.has_value())
        << "data/" << code << ", line " << *unfilled
        << ": the paragraph is not filled (tools/rewrap_texts.py fills it)";
}

INSTANTIATE_TEST_SUITE_P(Data, ShippedTextLayout,
                         ::testing::ValuesIn(shipped_texts::OpeningCodes()),
                         [](const auto& param_info) { return param_info.param; });

} // namespace
