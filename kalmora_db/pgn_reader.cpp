#include "kalmora_db/pgn_reader.h"

#include <cctype>

namespace kalmora_db {
namespace {

bool IsResult(std::string_view token) {
    return token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*";
}

bool IsSymbolChar(char c) {
    return !std::isspace(static_cast<unsigned char>(c)) && c != '{' && c != '}' && c != '(' &&
           c != ')' && c != '[' && c != ']' && c != ';' && c != '"';
}

// Strips a leading move number ("12.", "12...", "12"); what stays is the
// move glued to it, possibly empty.
std::string_view WithoutMoveNumber(std::string_view token, bool& had_number) {
    std::size_t digits = 0;
    while (digits < token.size() && std::isdigit(static_cast<unsigned char>(token[digits])))
        ++digits;
    had_number = false;
    if (digits == 0) return token;
    std::size_t dots = digits;
    while (dots < token.size() && token[dots] == '.')
        ++dots;
    if (dots == digits && digits != token.size()) return token;
    had_number = true;
    return token.substr(dots);
}

class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    PgnRead Run() {
        while (!out_.error) {
            SkipBlanks();
            if (at_ >= text_.size()) break;
            const char c = text_[at_];
            if (c == '%' && AtLineStart()) {
                SkipLine();
            } else if (c == '[') {
                if (depth_ > 0) {
                    Fail("a tag inside a variation");
                    break;
                }
                if (InMovetext()) Finish();
                ReadTag();
            } else if (c == '{') {
                ReadBraceComment();
            } else if (c == ';') {
                const std::size_t end = text_.find('\n', at_);
                Comment(text_.substr(at_ + 1, end == std::string_view::npos ? end : end - at_ - 1));
                SkipLine();
            } else if (c == '(') {
                if (depth_++ == 0) variation_line_ = line_;
                ++at_;
                Begin();
            } else if (c == ')') {
                if (depth_ == 0) {
                    Fail("')' without its '('");
                    break;
                }
                --depth_;
                ++at_;
            } else if (c == ']' || c == '}' || c == '"') {
                Fail(std::string("unexpected '") + c + "'");
            } else {
                ReadSymbol();
            }
        }
        if (!out_.error) {
            if (depth_ > 0)
                Fail("a variation without its ')'", variation_line_);
            else if (open_ && (movetext_ || !game_.tags.empty()))
                Finish();
        }
        return std::move(out_);
    }

  private:
    void Fail(std::string message, int line = 0) {
        if (!out_.error) out_.error = PgnError{line ? line : line_, std::move(message)};
    }

    bool AtLineStart() const { return at_ == 0 || text_[at_ - 1] == '\n'; }
    bool InMovetext() const { return open_ && movetext_; }

    void SkipBlanks() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) {
            if (text_[at_] == '\n') ++line_;
            ++at_;
        }
    }
    void SkipLine() {
        while (at_ < text_.size() && text_[at_] != '\n')
            ++at_;
    }

    void Begin() {
        if (open_) return;
        open_ = true;
        movetext_ = false;
        game_ = PgnGame{};
        game_.line = line_;
    }
    void Finish() {
        out_.games.push_back(std::move(game_));
        game_ = PgnGame{};
        open_ = false;
        movetext_ = false;
    }

    void Comment(std::string_view text) {
        Begin();
        if (depth_ == 0 && game_.moves.empty()) {
            const std::size_t first = text.find_first_not_of(" \t\r\n");
            const std::size_t last = text.find_last_not_of(" \t\r\n");
            game_.leading_comments.emplace_back(first == std::string_view::npos
                                                    ? std::string_view()
                                                    : text.substr(first, last - first + 1));
        }
    }

    void ReadBraceComment() {
        const int start = line_;
        const std::size_t end = text_.find('}', at_);
        if (end == std::string_view::npos) {
            line_ = start;
            Fail("a comment without its '}'");
            return;
        }
        for (std::size_t i = at_; i < end; ++i)
            if (text_[i] == '\n') ++line_;
        Comment(text_.substr(at_ + 1, end - at_ - 1));
        at_ = end + 1;
    }

    void ReadTag() {
        Begin();
        ++at_;
        SkipBlanksInLine();
        std::string name;
        while (at_ < text_.size() &&
               (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_'))
            name += text_[at_++];
        SkipBlanksInLine();
        if (name.empty() || at_ >= text_.size() || text_[at_] != '"') {
            Fail("a tag must read [Name \"value\"]");
            return;
        }
        ++at_;
        std::string value;
        for (;;) {
            if (at_ >= text_.size() || text_[at_] == '\n') {
                Fail("a tag value without its closing '\"'");
                return;
            }
            char c = text_[at_++];
            if (c == '"') break;
            if (c == '\\' && at_ < text_.size() && (text_[at_] == '"' || text_[at_] == '\\'))
                c = text_[at_++];
            value += c;
        }
        SkipBlanksInLine();
        if (at_ >= text_.size() || text_[at_] != ']') {
            Fail("a tag must read [Name \"value\"]");
            return;
        }
        ++at_;
        game_.tags.emplace_back(std::move(name), std::move(value));
    }
    void SkipBlanksInLine() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r'))
            ++at_;
    }

    void ReadSymbol() {
        const std::size_t start = at_;
        while (at_ < text_.size() && IsSymbolChar(text_[at_]))
            ++at_;
        const std::string_view token = text_.substr(start, at_ - start);
        Begin();
        movetext_ = true;
        if (depth_ > 0) return;
        if (token.front() == '$') return;
        if (IsResult(token)) {
            game_.result = std::string(token);
            Finish();
            return;
        }
        bool numbered = false;
        std::string_view move = WithoutMoveNumber(token, numbered);
        // "1.e4" and also "12...12.e4": every number in front goes.
        while (numbered && !move.empty())
            move = WithoutMoveNumber(move, numbered);
        if (move.empty() || move == "e.p.") return;
        // Annotation glyphs standing alone.
        if (move.find_first_not_of("!?") == std::string_view::npos) return;
        if (move.front() == '.' || move == "--") {
            Fail("cannot read '" + std::string(token) + "' as a move");
            return;
        }
        game_.moves.push_back({std::string(move), line_});
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 1;
    int depth_ = 0;
    int variation_line_ = 0; // where the outermost open variation began
    bool open_ = false;      // a game has begun
    bool movetext_ = false;  // and its movetext with it
    PgnGame game_;
    PgnRead out_;
};

} // namespace

const std::string* PgnGame::Tag(std::string_view name) const {
    for (const auto& [key, value] : tags)
        if (key == name) return &value;
    return nullptr;
}

PgnRead ReadPgn(std::string_view utf8) {
    // A byte order mark at the start says only that the text is UTF-8.
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
    return Reader(utf8).Run();
}

} // namespace kalmora_db
