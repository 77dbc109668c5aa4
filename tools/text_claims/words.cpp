#include "tools/text_claims/words.h"

#include <algorithm>
#include <array>

namespace text_claims {

std::string Lower(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c - 'A' + 'a');
        } else if (c == '\xC3' && i + 1 < utf8.size() &&
                   (utf8[i + 1] == '\x84' || utf8[i + 1] == '\x96' || utf8[i + 1] == '\x9C')) {
            // Ä, Ö, Ü
            out += c;
            out += static_cast<char>(utf8[i + 1] + 0x20);
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

int SquareOfWord(std::string_view word) {
    if (word.size() != 2 || word[0] < 'a' || word[0] > 'h' || word[1] < '1' || word[1] > '8')
        return -1;
    return (word[1] - '1') * 8 + (word[0] - 'a');
}

int FileOfWord(std::string_view word) {
    if (word.size() < 3 || word[0] < 'a' || word[0] > 'h' || word[1] != '-') return -1;
    const std::string rest = Lower(word.substr(2));
    for (std::string_view stem : {"linie", "bauer", "freibauer", "doppelbauer"})
        if (rest.rfind(stem, 0) == 0) return word[0] - 'a';
    return -1;
}

char PieceOfWord(std::string_view word) {
    static const std::array<std::pair<std::string_view, char>, 17> forms = {{
        {"könig", 'K'},
        {"königs", 'K'},
        {"dame", 'Q'},
        {"damen", 'Q'},
        {"turm", 'R'},
        {"turms", 'R'},
        {"türme", 'R'},
        {"türmen", 'R'},
        {"läufer", 'B'},
        {"läufers", 'B'},
        {"läufern", 'B'},
        {"springer", 'N'},
        {"springers", 'N'},
        {"springern", 'N'},
        {"bauer", 'P'},
        {"bauern", 'P'},
        {"bauers", 'P'},
    }};
    const std::string lower = Lower(word);
    for (const auto& [form, kind] : forms)
        if (lower == form) return kind;
    return 0;
}

std::optional<bool> SideOfWord(std::string_view word) {
    const std::string lower = Lower(word);
    for (std::string_view form : {"weiß", "weiße", "weißen", "weißer", "weißes", "weißem"})
        if (lower == form) return true;
    for (std::string_view form :
         {"schwarz", "schwarze", "schwarzen", "schwarzer", "schwarzes", "schwarzem"})
        if (lower == form) return false;
    return std::nullopt;
}

std::optional<bool> SideNear(const Sentence& sentence, std::size_t at) {
    for (std::size_t i = at + 1; i-- > 0;)
        if (const auto side = SideOfWord(sentence.words[i].text)) return side;
    for (std::size_t i = at + 1; i < sentence.words.size(); ++i)
        if (const auto side = SideOfWord(sentence.words[i].text)) return side;
    return std::nullopt;
}

std::optional<bool> SubjectNear(const Sentence& sentence, std::size_t at) {
    const auto subject = [&](std::size_t i) -> std::optional<bool> {
        const std::string& w = sentence.words[i].text;
        if (w == "Weiß") return true;
        if (w == "Schwarz") return false;
        return std::nullopt;
    };
    for (std::size_t i = at + 1; i-- > 0;)
        if (const auto side = subject(i)) return side;
    for (std::size_t i = at + 1; i < sentence.words.size(); ++i)
        if (const auto side = subject(i)) return side;
    return std::nullopt;
}

bool HasWord(const Sentence& sentence, std::string_view lowerWord) {
    return std::any_of(sentence.words.begin(), sentence.words.end(),
                       [&](const Word& w) { return Lower(w.text) == lowerWord; });
}

bool IsHypothetical(const Sentence& sentence) {
    for (std::string_view word :
         {"kann",       "könnte",   "können",    "könnten",  "würde",       "würden",   "wäre",
          "wären",      "droht",    "drohen",    "drohende", "drohenden",   "sonst",    "später",
          "oft",        "häufig",   "meist",     "meistens", "typisch",     "typische", "typischen",
          "gewöhnlich", "wenn",     "falls",     "solche",   "solchen",     "solcher",  "will",
          "wollte",     "soll",     "sollte",    "muss",     "müsste",      "darf",     "versucht",
          "strebt",     "ins",      "bald",      "manchmal", "immer",       "zulassen", "vermeidet",
          "verhindert", "entsteht", "entstehen", "hofft",    "stattdessen", "wich",     "weicht",
          "ausweichen"})
        if (HasWord(sentence, word)) return true;
    return false;
}

bool IsNegated(const Sentence& sentence) {
    for (std::string_view word : {"nicht", "kein", "keine", "keinen", "ohne", "nie"})
        if (HasWord(sentence, word)) return true;
    return false;
}

bool IsAlternative(const Sentence& sentence) {
    return HasWord(sentence, "statt") || HasWord(sentence, "stattdessen") ||
           HasWord(sentence, "anstatt");
}

std::string Around(const Sentence& sentence, std::size_t at, std::size_t before,
                   std::size_t after) {
    const std::size_t first = at > before ? at - before : 0;
    const std::size_t last = std::min(sentence.words.size(), at + after + 1);
    std::string out;
    for (std::size_t i = first; i < last; ++i) {
        if (!out.empty()) out += ' ';
        out += sentence.words[i].text;
    }
    return out;
}

std::string SquareName(int square) {
    return {static_cast<char>('a' + square % 8), static_cast<char>('1' + square / 8)};
}

} // namespace text_claims
