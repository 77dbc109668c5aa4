// The movetext reader: moves as written, NAGs, comments and nested
// variations up to the result, each kind of word read by a part of its own.
#include <vector>

#include "pgn/pgn_reader.h"
#include "pgn/pgn_text.h"

namespace kalmora_db {

std::string CommentText(std::string_view raw) {
    std::string out;
    bool blank = false;
    for (char c : raw) {
        if (c == '\n' || c == '\r') {
            while (!out.empty() && (out.back() == ' ' || out.back() == '\t'))
                out.pop_back();
            blank = !out.empty();
            continue;
        }
        if (blank && (c == ' ' || c == '\t')) continue;
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    const std::size_t first = out.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(" \t") + 1 - first);
}

namespace {

// Variations nest at most this deep: the move tree is walked by recursion
// (copied, played, written), and no game annotates so deep.
constexpr std::size_t kMaxVariationDepth = 255;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The results a game file may end with: PGN's and the German forms.
bool IsGameFileResult(std::string_view token) {
    return IsResult(token) || token == "1:0" || token == "0:1" || token == "\u00BD:\u00BD" ||
           token == "\u00BD-\u00BD";
}

bool IsSymbolChar(char c) {
    return !IsSpace(c) && c != '{' && c != '}' && c != '(' && c != ')' && c != '[' && c != ']' &&
           c != ';' && c != '"';
}

// What a move may be made of, in German or English notation.
bool CouldBeMove(std::string_view token) {
    if (token.empty()) return false;
    for (char c : token)
        if (std::string_view("KDTLSQRBNabcdefgh12345678:x+#=0-O").find(c) == std::string_view::npos)
            return false;
    return std::string_view("KDTLSQRBNabcdefgh0O").find(token.front()) != std::string_view::npos;
}

// Strips a leading move number ("12.", "12...", "12"); what stays is the
// move glued to it, possibly empty.
std::string_view WithoutMoveNumber(std::string_view token, bool& hadNumber) {
    std::size_t digits = 0;
    while (digits < token.size() && IsDigit(token[digits]))
        ++digits;
    hadNumber = false;
    if (digits == 0) return token;
    std::size_t dots = digits;
    while (dots < token.size() && token[dots] == '.')
        ++dots;
    if (dots == digits && digits != token.size()) return token;
    hadNumber = true;
    return token.substr(dots);
}

// The NAG that a mark stands for, or 0.
int NagOfGlyph(std::string_view glyph) {
    static constexpr std::pair<std::string_view, int> kGlyphs[] = {
        {"!", 1},   {"?", 2},   {"!!", 3},   {"??", 4},   {"!?", 5},  {"?!", 6}, {"=", 10},
        {"+=", 14}, {"=+", 15}, {"+/-", 16}, {"-/+", 17}, {"+-", 18}, {"-+", 19}};
    for (const auto& [text, nag] : kGlyphs)
        if (text == glyph) return nag;
    return 0;
}

class MovetextReader {
  public:
    MovetextReader(std::string_view text, int firstLine, bool stopAtProse, PgnLine& out,
                   std::string& result)
        : text_(text), line_(firstLine), stopAtProse_(stopAtProse), out_(out),
          result_(result), open_{&out}, openLines_{firstLine} {}

    std::optional<PgnFault> Read(std::size_t* stoppedAt) {
        std::optional<PgnFault> fault;
        while (!fault && !done_ && at_ < text_.size()) {
            if (items_ > kMaxGameItems) {
                fault = PgnFault{line_, "more than " + std::to_string(kMaxGameItems) +
                                            " moves, NAGs, comments and variations, the most a "
                                            "game may have"};
                break;
            }
            if (SkipBlank()) continue;
            switch (text_[at_]) {
            case '{':
                fault = BraceComment();
                break;
            case ';':
                LineComment();
                break;
            case '(':
                fault = OpenVariation();
                break;
            case ')':
                fault = CloseVariation();
                break;
            case '[':
                fault = PgnFault{line_, "a tag among the moves"};
                break;
            default:
                fault = Symbol();
            }
        }
        if (!fault && !done_ && open_.size() > 1)
            fault = PgnFault{openLines_.back(), "a variation without its ')'"};
        if (stoppedAt) *stoppedAt = at_;
        return fault;
    }

  private:
    void Add(PgnItem::Kind kind, std::string text, int line) {
        ++items_;
        open_.back()->push_back({kind, std::move(text), line, {}});
    }
    void AddNag(int nag) {
        ++items_;
        open_.back()->push_back(NagItem(nag, line_));
    }

    // Blanks, and a "%" line that only another program reads.
    bool SkipBlank() {
        const char c = text_[at_];
        if (IsSpace(c)) {
            if (c == '\n') ++line_;
            ++at_;
            return true;
        }
        if (c == '%' && (at_ == 0 || text_[at_ - 1] == '\n')) {
            while (at_ < text_.size() && text_[at_] != '\n')
                ++at_;
            return true;
        }
        return false;
    }

    std::optional<PgnFault> BraceComment() {
        const std::size_t end = text_.find('}', at_);
        if (end == std::string_view::npos) return PgnFault{line_, "a comment without its '}'"};
        const int start = line_;
        for (std::size_t i = at_; i < end; ++i)
            if (text_[i] == '\n') ++line_;
        std::string comment = CommentText(text_.substr(at_ + 1, end - at_ - 1));
        at_ = end + 1;
        if (!comment.empty()) Add(PgnItem::Kind::Comment, std::move(comment), start);
        return std::nullopt;
    }

    void LineComment() {
        std::size_t end = text_.find('\n', at_);
        if (end == std::string_view::npos) end = text_.size();
        std::string comment = CommentText(text_.substr(at_ + 1, end - at_ - 1));
        at_ = end;
        if (!comment.empty()) Add(PgnItem::Kind::Comment, std::move(comment), line_);
    }

    std::optional<PgnFault> OpenVariation() {
        if (open_.size() > kMaxVariationDepth)
            return PgnFault{line_, "variations nested more than " +
                                       std::to_string(kMaxVariationDepth) + " deep"};
        Add(PgnItem::Kind::Variation, {}, line_);
        open_.push_back(&open_.back()->back().variation);
        openLines_.push_back(line_);
        ++at_;
        return std::nullopt;
    }

    std::optional<PgnFault> CloseVariation() {
        if (open_.size() == 1) return PgnFault{line_, "')' without its '('"};
        open_.pop_back();
        openLines_.pop_back();
        ++at_;
        return std::nullopt;
    }

    // A word: a NAG, the result, a move with its number and marks, or in a
    // game file the prose after the moves.
    std::optional<PgnFault> Symbol() {
        const char c = text_[at_];
        if (!IsSymbolChar(c)) return PgnFault{line_, std::string("unexpected '") + c + "'"};
        const std::size_t start = at_;
        while (at_ < text_.size() && IsSymbolChar(text_[at_]))
            ++at_;
        const std::string_view token = text_.substr(start, at_ - start);
        if (token.front() == '$' && token.size() > 1 &&
            token.find_first_not_of("0123456789", 1) == std::string_view::npos) {
            Add(PgnItem::Kind::Nag, std::string(token), line_);
            return std::nullopt;
        }
        if (stopAtProse_ ? IsGameFileResult(token) : IsResult(token)) {
            if (open_.size() > 1) return std::nullopt; // a variation's own end
            result_ = std::string(token);
            if (!stopAtProse_) TakeCommentsAfter();
            done_ = true;
            return std::nullopt;
        }
        return Move(token, start);
    }

    std::optional<PgnFault> Move(std::string_view token, std::size_t start) {
        // "3. ... a6", "3 . Bb5", "3 .Bb5": dots apart from their number.
        const std::size_t undotted = token.find_first_not_of('.');
        if (undotted == std::string_view::npos) return std::nullopt;
        bool numbered = false;
        std::string_view move = WithoutMoveNumber(token.substr(undotted), numbered);
        // "1.e4" and also "12...12.e4": every number in front goes.
        while (numbered && !move.empty())
            move = WithoutMoveNumber(move, numbered);
        if (move.empty() || move == "e.p." || move == "ep") return std::nullopt;
        if (const int nag = NagOfGlyph(move)) {
            AddNag(nag);
            return std::nullopt;
        }
        std::string written(move);
        if (const std::size_t ep = written.find("e.p."); ep != std::string::npos)
            written.erase(ep, 4);
        // Marks glued behind the move are NAGs of their own.
        std::size_t marks = written.size();
        while (marks > 0 && (written[marks - 1] == '!' || written[marks - 1] == '?'))
            --marks;
        const int nag = marks < written.size() && marks > 0 ? NagOfGlyph(written.substr(marks)) : 0;
        if (nag) written.resize(marks);
        if (stopAtProse_ && !CouldBeMove(written) && written != "--" && written != "Z0") {
            at_ = start;
            if (open_.size() > 1) return PgnFault{openLines_.back(), "a variation without its ')'"};
            done_ = true;
            return std::nullopt;
        }
        Add(PgnItem::Kind::Move, std::move(written), line_);
        if (nag) AddNag(nag);
        return std::nullopt;
    }

    // Comments behind the result on its line are the game's last words.
    void TakeCommentsAfter() {
        std::size_t at = at_;
        for (;;) {
            while (at < text_.size() && (text_[at] == ' ' || text_[at] == '\t'))
                ++at;
            if (at >= text_.size() || (text_[at] != '{' && text_[at] != ';')) return;
            const bool brace = text_[at] == '{';
            const std::size_t end = text_.find(brace ? '}' : '\n', at);
            if (brace && end == std::string_view::npos) return;
            const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
            std::string comment = CommentText(text_.substr(at + 1, stop - at - 1));
            if (!comment.empty()) out_.push_back(CommentItem(std::move(comment), line_));
            if (!brace || text_.find('\n', at) < stop) return;
            at = stop + 1;
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int line_;
    bool stopAtProse_;
    PgnLine& out_;
    std::string& result_;
    std::vector<PgnLine*> open_; // the line each open "(" reads into
    std::vector<int> openLines_; // where each began
    std::size_t items_ = 0;      // beyond kMaxGameItems the movetext is refused
    bool done_ = false;          // the result or, in a game file, the prose is reached
};

} // namespace

std::optional<PgnFault> ReadMovetext(std::string_view text, int firstLine, bool stopAtProse,
                                     PgnLine& out, std::string& result, std::size_t* stoppedAt) {
    return MovetextReader(text, firstLine, stopAtProse, out, result).Read(stoppedAt);
}

} // namespace kalmora_db
