#include "kalmora_db/pgn_writer.h"

#include <string_view>

namespace kalmora_db {
namespace {

constexpr std::size_t kLineWidth = 79;

std::string Escaped(std::string_view value) {
    std::string out;
    for (char c : value) {
        if (c == '"' || c == '\\') out += '\\';
        out += c == '\n' || c == '\r' ? ' ' : c;
    }
    return out;
}

// Collects words into lines no longer than the width where it can; a
// word longer than a line stands on its own.
class LineFiller {
  public:
    void Add(std::string_view word) {
        if (!line_.empty() && line_.size() + 1 + word.size() > kLineWidth) Break();
        if (!line_.empty()) line_ += ' ';
        line_ += word;
    }
    std::string Done() {
        if (!line_.empty()) Break();
        return std::move(text_);
    }

  private:
    void Break() {
        text_ += line_;
        text_ += '\n';
        line_.clear();
    }
    std::string text_;
    std::string line_;
};

} // namespace

std::string WritePgn(const PgnOut& game) {
    std::string out;
    for (const auto& [name, value] : game.tags)
        out += "[" + name + " \"" + Escaped(value) + "\"]\n";
    out += '\n';
    LineFiller movetext;
    for (const std::string& comment : game.comments) {
        std::string words;
        for (char c : comment)
            words += c == '}' ? ')' : c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
        words.erase(0, words.find_first_not_of(' '));
        words.erase(words.find_last_not_of(' ') + 1);
        // Words of a comment wrap like moves; braces stay with their words.
        std::size_t start = 0;
        bool first = true;
        while (start <= words.size()) {
            std::size_t end = words.find(' ', start);
            if (end == std::string::npos) end = words.size();
            std::string word = words.substr(start, end - start);
            if (first) word = "{" + word;
            if (end >= words.size()) word += "}";
            if (!word.empty()) movetext.Add(word);
            first = false;
            start = end + 1;
        }
    }
    for (std::size_t i = 0; i < game.san.size(); ++i) {
        if (i % 2 == 0)
            movetext.Add(std::to_string(i / 2 + 1) + ". " + game.san[i]);
        else
            movetext.Add(game.san[i]);
    }
    movetext.Add(game.result.empty() ? "*" : game.result);
    out += movetext.Done();
    out += '\n';
    return out;
}

} // namespace kalmora_db
