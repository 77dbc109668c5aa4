// The texts speak one language: one word for one thing, about chess and not
// about the program, and a square without padding after it.
#include "shipped_texts.h"

#include "base/cp437.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Avoided {
    const char* words; // UTF-8, as they would stand in a text
    const char* instead;
};

// The words the texts leave to the word on the right.
const Avoided kAvoided[] = {
    {"im Vorübergehen", "en passant"},
    {"Damenausflug", "Damenausfall"},
    {"Läuferausflug", "Läuferausfall"},
    {"Springerausflug", "Springerausfall"},
    {"leichte Figuren", "Leichtfiguren"},
    {"leichten Figuren", "Leichtfiguren"},
    {"Caro-Kann-Verteidigung", "Caro-Kann"},
    {"der Drachen ", "der Drache"},
    {"den Schach", "das Schach"},
    {"Programm", "a text about chess"},
    {"Klassifikator", "a text about chess"},
    {"Menü", "a text about chess"},
};

// A square ("d4", not the "f3" of "Sf3") directly before the blank at `at`.
bool IsSquareBefore(std::string_view text, std::size_t at) {
    if (at < 2) return false;
    const char file = text[at - 2];
    const char rank = text[at - 1];
    const bool before = at == 2 || !std::isalpha(static_cast<unsigned char>(text[at - 3]));
    return file >= 'a' && file <= 'h' && rank >= '1' && rank <= '8' && before;
}

// Where `words` stands in `text` as whole words, from `from` on.
std::size_t FindWords(const std::string& text, const std::string& words, std::size_t from = 0) {
    for (std::size_t at = text.find(words, from); at != std::string::npos;
         at = text.find(words, at + 1)) {
        const std::size_t end = at + words.size();
        const auto next = end < text.size() ? static_cast<unsigned char>(text[end]) : ' ';
        if (words.back() == ' ' || (!std::isalpha(next) && next < 0x80)) return at;
    }
    return std::string::npos;
}

// A move or a square as prose names it ("f4", "Lg2", "ed5:", "0-0"),
// a comma or full stop after it left aside.
bool IsMoveWord(std::string word) {
    while (!word.empty() && (word.back() == ',' || word.back() == '.' || word.back() == ';'))
        word.pop_back();
    if (word == "0-0" || word == "0-0-0") return true;
    if (word.empty() || word.size() > 6) return false;
    bool square = false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        if (std::string_view("KDTLSabcdefgh12345678:").find(c) == std::string_view::npos)
            return false;
        square =
            square || (i > 0 && c >= '1' && c <= '8' && word[i - 1] >= 'a' && word[i - 1] <= 'h');
    }
    return square;
}

// The first word the texts avoid, with what they use instead; nothing when
// the text keeps to its words. `text` is code page 437.
std::optional<std::string> FirstAvoidedWord(std::string_view text) {
    const std::string flat = shipped_texts::CollapseBlanks(text);
    for (const Avoided& a : kAvoided) {
        if (FindWords(flat, base::cp437::FromUtf8(a.words)) != std::string::npos)
            return "\"" + std::string(a.words) + "\" where the texts say " + a.instead;
    }
    // A square needs no "im Zentrum" or flank after it.
    for (const char* padding : {" im Zentrum", " am K\x94nigsfl\x81gel", " am Damenfl\x81gel"}) {
        for (std::size_t at = flat.find(padding); at != std::string::npos;
             at = flat.find(padding, at + 1)) {
            if (IsSquareBefore(flat, at))
                return "\"" + base::cp437::ToUtf8(flat.substr(at - 2, 2) + padding) +
                       "\": the square says where it stands";
        }
    }
    // Three moves or squares are a list with commas, not "f4 und g4 und h4".
    std::vector<std::string> words;
    for (std::size_t at = 0; at < flat.size();) {
        const std::size_t end = std::min(flat.find(' ', at), flat.size());
        words.push_back(flat.substr(at, end - at));
        at = end + 1;
    }
    for (std::size_t i = 0; i + 4 < words.size(); ++i) {
        const std::string& joint = words[i + 1];
        if ((joint == "und" || joint == "oder") && words[i + 3] == joint && IsMoveWord(words[i]) &&
            IsMoveWord(words[i + 2]) && IsMoveWord(words[i + 4])) {
            std::string list = "\"" + words[i];
            for (const std::string_view word : {joint, words[i + 2], joint, words[i + 4]})
                list.append(" ").append(word);
            return list + "\": a list with commas";
        }
    }
    return std::nullopt;
}

// A UTF-8 text in code page 437, its line ends kept.
std::string Cp437Lines(std::string_view utf8) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t at = utf8.find("\r\n"); at != std::string_view::npos;
         at = utf8.find("\r\n", start)) {
        out += base::cp437::FromUtf8(utf8.substr(start, at - start)) + "\r\n";
        start = at + 2;
    }
    return out + base::cp437::FromUtf8(utf8.substr(start));
}

TEST(TextWords, NameTheFirstAvoidedWord) {
    struct Case {
        const char* text; // UTF-8
        const char* problem;
    };
    const Case cases[] = {
        {"Mit ed3: schlägt Schwarz en passant.", nullptr},
        {"Der Zug ed3: ist ein Schlagen im\r\nVorübergehen.",
         "\"im Vorübergehen\" where the texts say en passant"},
        {"Dieses Programm ordnet", "\"Programm\" where the texts say a text about chess"},
        {"zwischen den Schachklubs", nullptr},
        {"den Bauern d4 im Zentrum.", "\"d4 im Zentrum\": the square says where it stands"},
        {"mit g4 und h4 am\r\n   Königsflügel.",
         "\"h4 am Königsflügel\": the square says where it stands"},
        {"der Gegenstoß im Zentrum und Raum am Königsflügel", nullptr},
        {"Sf3 im Zentrum", nullptr}, // a piece, not a square: "f3" follows a letter
        {"mit den Bauern f4 und g4 und\r\nh4 oder", "\"f4 und g4 und h4\": a list with commas"},
        {"nie b5 oder d5 oder f5.", "\"b5 oder d5 oder f5.\": a list with commas"},
        {"mit Sf3, Le2 und kurzer Rochade", nullptr},
        {"mit Sc6 und Lg4 oder Le6 und Dd7", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto problem = FirstAvoidedWord(Cp437Lines(c.text));
        if (c.problem == nullptr)
            EXPECT_FALSE(problem.has_value()) << *problem;
        else
            EXPECT_EQ(problem.value_or("keeps its words"), c.problem);
    }
}

class ShippedTextWords : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedTextWords, KeepToTheGlossary) {
    const std::string& name = GetParam();
    const auto bytes = shipped_texts::ReadDataFile(name);
    ASSERT_TRUE(bytes.has_value()) << "data/" << name << " is missing";
    const auto problem = FirstAvoidedWord(*bytes);
    EXPECT_FALSE(problem.has_value())
        << "data/" << name << ": " << *problem << " (docs/TEXTS.md has the glossary)";
}

INSTANTIATE_TEST_SUITE_P(Data, ShippedTextWords,
                         ::testing::ValuesIn(shipped_texts::TextFileNames()),
                         [](const auto& paramInfo) {
                             return shipped_texts::TestNameFor(paramInfo.param);
                         });

} // namespace
