#include "kalmora_db/pgn_reader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "kalmora_db/text_encoding.h"

namespace kalmora_db {
namespace {

// A game larger than kMaxGameBytes is skipped and reading goes on behind
// it with bounded memory.
constexpr std::size_t kChunk = 1u << 16;
// A longer line belongs to a game too large: it is cut into lines of this
// length, so that memory stays bounded and the search for its end does not
// start over.
constexpr std::size_t kMaxLineBytes = kMaxGameBytes;
// Variations nest at most this deep: the move tree is walked by recursion
// (copied, played, written), and no game annotates so deep.
constexpr std::size_t kMaxVariationDepth = 255;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsResult(std::string_view token) {
    return token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*";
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

std::string CommentText(std::string_view raw) {
    // A line break inside a comment is a blank between its words.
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

// Comments behind the result on its line are the game's last words.
void TakeCommentsAfter(std::string_view text, std::size_t at, int line, PgnLine& out) {
    for (;;) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
        if (at >= text.size() || (text[at] != '{' && text[at] != ';')) return;
        const bool brace = text[at] == '{';
        const std::size_t end = text.find(brace ? '}' : '\n', at);
        if (brace && end == std::string_view::npos) return;
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        std::string comment = CommentText(text.substr(at + 1, stop - at - 1));
        if (!comment.empty()) out.push_back(CommentItem(std::move(comment), line));
        if (!brace || text.find('\n', at) < stop) return;
        at = stop + 1;
    }
}

} // namespace

std::optional<PgnFault> ReadMovetext(std::string_view text, int firstLine, bool stopAtProse,
                                     PgnLine& out, std::string& result, std::size_t* stoppedAt) {
    std::vector<PgnLine*> open{&out};
    std::vector<int> openLines{firstLine};
    int line = firstLine;
    std::size_t at = 0;
    auto fault = [&](int where, std::string message) {
        if (stoppedAt) *stoppedAt = at;
        return PgnFault{where, std::move(message)};
    };
    std::size_t items = 0; // beyond kMaxGameItems the movetext is refused
    auto add = [&](PgnItem::Kind kind, std::string itemText) {
        ++items;
        PgnItem item;
        item.kind = kind;
        item.text = std::move(itemText);
        item.line = line;
        open.back()->push_back(std::move(item));
    };
    while (at < text.size()) {
        if (items > kMaxGameItems)
            return fault(line, "more than " + std::to_string(kMaxGameItems) +
                                   " moves, NAGs, comments and variations, the most a game may "
                                   "have");
        const char c = text[at];
        if (IsSpace(c)) {
            if (c == '\n') ++line;
            ++at;
            continue;
        }
        if (c == '%' && (at == 0 || text[at - 1] == '\n')) {
            while (at < text.size() && text[at] != '\n')
                ++at;
            continue;
        }
        if (c == '{') {
            const std::size_t end = text.find('}', at);
            if (end == std::string_view::npos) return fault(line, "a comment without its '}'");
            const int start = line;
            for (std::size_t i = at; i < end; ++i)
                if (text[i] == '\n') ++line;
            std::string comment = CommentText(text.substr(at + 1, end - at - 1));
            at = end + 1;
            if (!comment.empty()) {
                const int after = line;
                line = start;
                add(PgnItem::Kind::Comment, std::move(comment));
                line = after;
            }
            continue;
        }
        if (c == ';') {
            std::size_t end = text.find('\n', at);
            if (end == std::string_view::npos) end = text.size();
            std::string comment = CommentText(text.substr(at + 1, end - at - 1));
            at = end;
            if (!comment.empty()) add(PgnItem::Kind::Comment, std::move(comment));
            continue;
        }
        if (c == '(') {
            if (open.size() > kMaxVariationDepth)
                return fault(line, "variations nested more than " +
                                       std::to_string(kMaxVariationDepth) + " deep");
            add(PgnItem::Kind::Variation, {});
            open.push_back(&open.back()->back().variation);
            openLines.push_back(line);
            ++at;
            continue;
        }
        if (c == ')') {
            if (open.size() == 1) return fault(line, "')' without its '('");
            open.pop_back();
            openLines.pop_back();
            ++at;
            continue;
        }
        if (c == '[') return fault(line, "a tag among the moves");
        if (!IsSymbolChar(c)) return fault(line, std::string("unexpected '") + c + "'");
        const std::size_t start = at;
        while (at < text.size() && IsSymbolChar(text[at]))
            ++at;
        const std::string_view token = text.substr(start, at - start);
        if (token.front() == '$' && token.size() > 1 &&
            token.find_first_not_of("0123456789", 1) == std::string_view::npos) {
            add(PgnItem::Kind::Nag, std::string(token));
            continue;
        }
        if (stopAtProse ? IsGameFileResult(token) : IsResult(token)) {
            if (open.size() > 1) continue; // a variation's own end
            result = std::string(token);
            if (!stopAtProse) TakeCommentsAfter(text, at, line, out);
            if (stoppedAt) *stoppedAt = at;
            return std::nullopt;
        }
        // "3. ... a6", "3 . Bb5", "3 .Bb5": dots apart from their number.
        const std::size_t undotted = token.find_first_not_of('.');
        if (undotted == std::string_view::npos) continue;
        bool numbered = false;
        std::string_view move = WithoutMoveNumber(token.substr(undotted), numbered);
        // "1.e4" and also "12...12.e4": every number in front goes.
        while (numbered && !move.empty())
            move = WithoutMoveNumber(move, numbered);
        if (move.empty() || move == "e.p." || move == "ep") continue;
        if (const int nag = NagOfGlyph(move)) {
            add(PgnItem::Kind::Nag, "$" + std::to_string(nag));
            continue;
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
        if (stopAtProse && !CouldBeMove(written) && written != "--" && written != "Z0") {
            at = start;
            if (open.size() > 1) return fault(openLines.back(), "a variation without its ')'");
            if (stoppedAt) *stoppedAt = at;
            return std::nullopt;
        }
        add(PgnItem::Kind::Move, std::move(written));
        if (nag) add(PgnItem::Kind::Nag, "$" + std::to_string(nag));
    }
    if (open.size() > 1) return fault(openLines.back(), "a variation without its ')'");
    if (stoppedAt) *stoppedAt = at;
    return std::nullopt;
}

namespace {

void SkipBlanks(std::string_view text, std::size_t& at, int& line) {
    while (at < text.size() && IsSpace(text[at])) {
        if (text[at] == '\n') ++line;
        ++at;
    }
}

std::optional<PgnFault> ReadTag(std::string_view text, std::size_t& at, int line,
                                std::vector<std::pair<std::string, std::string>>& tags) {
    const PgnFault form{line, "a tag must read [Name \"value\"]"};
    ++at;
    auto blanks = [&] {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
    };
    blanks();
    std::string name;
    while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) ||
                                text[at] == '_' || text[at] == '+' || text[at] == '-'))
        name += text[at++];
    blanks();
    if (name.empty() || at >= text.size() || text[at] != '"') return form;
    ++at;
    std::string value;
    for (;;) {
        if (at >= text.size() || text[at] == '\n')
            return PgnFault{line, "a tag value without its closing '\"'"};
        char c = text[at++];
        if (c == '"') break;
        if (c == '\\' && at < text.size() && (text[at] == '"' || text[at] == '\\')) c = text[at++];
        value += c;
    }
    blanks();
    if (at >= text.size() || text[at] != ']') return form;
    ++at;
    tags.emplace_back(std::move(name), std::move(value));
    return std::nullopt;
}

PgnGameRead ReadGame(std::string_view text, int firstLine) {
    PgnGameRead out;
    out.game.line = firstLine;
    std::size_t at = 0;
    int line = firstLine;
    PgnLine before; // comments before the tags
    for (;;) {
        SkipBlanks(text, at, line);
        if (at >= text.size()) break;
        if (text[at] == '{' || text[at] == ';') {
            const bool brace = text[at] == '{';
            const std::size_t end = text.find(brace ? '}' : '\n', at);
            if (brace && end == std::string_view::npos)
                return {out.game, PgnFault{line, "a comment without its '}'"}};
            const std::size_t stop = end == std::string_view::npos ? text.size() : end;
            std::string comment = CommentText(text.substr(at + 1, stop - at - 1));
            if (!comment.empty()) before.push_back(CommentItem(std::move(comment), line));
            for (std::size_t i = at; i < stop; ++i)
                if (text[i] == '\n') ++line;
            at = brace ? stop + 1 : stop;
            continue;
        }
        if (text[at] != '[') break;
        if (auto fault = ReadTag(text, at, line, out.game.tags)) {
            out.fault = std::move(fault);
            return out;
        }
    }
    out.fault = ReadMovetext(text.substr(at), line, false, out.game.moves, out.game.result);
    out.game.moves.insert(out.game.moves.begin(), before.begin(), before.end());
    return out;
}

// A whole tag pair on its line: inside a comment that is never closed it
// begins the next game all the same, so that one brace costs one game.
bool LooksLikeTagLine(std::string_view line) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string_view::npos || line[at] != '[') return false;
    ++at;
    const std::size_t name = at;
    while (at < line.size() &&
           (std::isalnum(static_cast<unsigned char>(line[at])) || line[at] == '_'))
        ++at;
    if (at == name || at >= line.size() || line[at] != ' ') return false;
    while (at < line.size() && line[at] == ' ')
        ++at;
    if (at >= line.size() || line[at] != '"') return false;
    const std::size_t close = line.rfind("\"]");
    return close != std::string_view::npos && close > at &&
           line.find_first_not_of(" \t", close + 2) == std::string_view::npos;
}

// The last word of a line ends a game.
bool EndsWithResult(std::string_view line) {
    const std::size_t end = line.find_last_not_of(" \t");
    if (end == std::string_view::npos) return false;
    line = line.substr(0, end + 1);
    const std::size_t space = line.find_last_of(" \t}");
    return IsResult(space == std::string_view::npos ? line : line.substr(space + 1));
}

} // namespace

const std::string* PgnGame::Tag(std::string_view name) const {
    for (const auto& [key, value] : tags)
        if (key == name) return &value;
    return nullptr;
}

PgnReader::PgnReader(int fd) : fd_(fd) {}
PgnReader::PgnReader(std::string_view text) : text_(text) {}

bool PgnReader::NextLine(std::string& line) {
    std::size_t searched = at_; // up to where no line end is
    for (;;) {
        const std::size_t end = buffer_.find('\n', searched);
        searched = buffer_.size();
        const bool tooLong = end == std::string::npos && buffer_.size() - at_ >= kMaxLineBytes;
        if (end != std::string::npos || eof_ || tooLong) {
            if (at_ >= buffer_.size() && eof_) return false;
            const std::size_t stop = end != std::string::npos ? end
                                     : tooLong                ? at_ + kMaxLineBytes
                                                              : buffer_.size();
            std::string_view raw(buffer_.data() + at_, stop - at_);
            at_ = end != std::string::npos || !tooLong ? stop + 1 : stop;
            if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
            if (firstLine_ && raw.substr(0, 3) == "\xEF\xBB\xBF") raw.remove_prefix(3);
            firstLine_ = false;
            ++line_;
            if (ValidUtf8(raw)) {
                line.assign(raw);
                if (std::any_of(raw.begin(), raw.end(),
                                [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
                    ++utf8Lines_;
            } else {
                line = Latin1ToUtf8(raw);
                ++latin1Lines_;
            }
            return true;
        }
        buffer_.erase(0, at_);
        searched -= at_;
        at_ = 0;
        if (fd_ < 0) {
            const std::size_t n = std::min(kChunk, text_.size());
            buffer_.append(text_.substr(0, n));
            text_.remove_prefix(n);
            bytesRead_ += n;
            eof_ = n == 0;
            continue;
        }
        const std::size_t old = buffer_.size();
        buffer_.resize(old + kChunk);
        const ssize_t n = ::read(fd_, buffer_.data() + old, kChunk);
        if (n < 0 && errno == EINTR) {
            buffer_.resize(old);
            continue;
        }
        if (n < 0) readError_ = std::strerror(errno);
        buffer_.resize(old + static_cast<std::size_t>(n > 0 ? n : 0));
        if (n > 0) bytesRead_ += static_cast<std::uint64_t>(n);
        eof_ = n <= 0;
    }
}

bool PgnReader::TakeLine(std::string& line, int& number) {
    if (pending_) {
        line = std::move(*pending_);
        pending_.reset();
        number = pendingLine_;
        return true;
    }
    if (replayAt_ < replay_.size()) {
        const std::size_t end = replay_.find('\n', replayAt_);
        line.assign(replay_, replayAt_, end - replayAt_);
        replayAt_ = end + 1;
        number = replayLine_++;
        return true;
    }
    replay_.clear();
    replayAt_ = 0;
    if (!NextLine(line)) return false;
    number = line_;
    return true;
}

bool PgnReader::Next(PgnGameRead& out) {
    std::string text, line;
    int startLine = 0;
    bool hasMoves = false, inComment = false, tooBig = false;
    // Tags, then an empty line: a tag line after it begins the next game.
    bool tags = false, tagsEnded = false;
    // A tag pair on a line of its own inside a comment is the comment's
    // text; only when the comment never ends does the game end before it,
    // and reading goes on there.
    std::size_t tagInComment = std::string::npos;
    int tagInCommentLine = 0;
    auto endBeforeTagInComment = [&] {
        replay_ = text.substr(tagInComment) + replay_.substr(std::min(replayAt_, replay_.size()));
        replayAt_ = 0;
        replayLine_ = tagInCommentLine;
        text.resize(tagInComment);
    };
    for (;;) {
        int lineNumber = 0;
        if (!TakeLine(line, lineNumber)) {
            if (inComment && tagInComment != std::string::npos) endBeforeTagInComment();
            break;
        }
        const std::size_t first = line.find_first_not_of(" \t");
        const char c = first == std::string::npos ? '\0' : line[first];
        if (c == '[' && (hasMoves || tagsEnded) && !inComment) {
            pending_ = std::move(line);
            pendingLine_ = lineNumber;
            break;
        }
        if (c == '[' && hasMoves && inComment && tagInComment == std::string::npos && !tooBig &&
            LooksLikeTagLine(line)) {
            tagInComment = text.size();
            tagInCommentLine = lineNumber;
        }
        if (text.empty() && !tooBig && (c == 0 || (c == '%' && first == 0))) continue;
        if (text.empty() && !tooBig) startLine = lineNumber;
        const bool tagLine = !inComment && c == '[';
        tags = tags || tagLine;
        tagsEnded = tagsEnded || (tags && !inComment && c == 0);
        if (!inComment && c == '%' && first == 0) line.clear(); // an escape line keeps its number
        // Only words outside comments make the movetext: a comment before
        // the tags belongs to the game they begin.
        std::size_t words = line.size(); // up to a ";" comment
        for (std::size_t i = 0; !tagLine && i < line.size(); ++i) {
            if (inComment) {
                inComment = line[i] != '}';
            } else if (line[i] == '{') {
                inComment = true;
            } else if (line[i] == ';') {
                words = i;
                break;
            } else if (!IsSpace(line[i])) {
                hasMoves = true;
            }
        }
        if (!tooBig && text.size() + line.size() + 1 > kMaxGameBytes) {
            if (inComment && tagInComment != std::string::npos) {
                text += line;
                text += '\n';
                endBeforeTagInComment();
                break;
            }
            tooBig = true;
            text.clear();
        }
        if (!tooBig) {
            text += line;
            text += '\n';
        }
        if (!inComment && hasMoves && !tagLine &&
            EndsWithResult(std::string_view(line).substr(0, words)))
            break;
    }
    if (tooBig) {
        out = PgnGameRead{};
        out.game.line = startLine;
        out.fault = PgnFault{startLine, "longer than " + std::to_string(kMaxGameBytes / 1024) +
                                            " KB, the most a game may take"};
        return true;
    }
    if (text.empty()) return false;
    out = ReadGame(text, startLine);
    return true;
}

std::vector<PgnGameRead> ReadPgn(std::string_view text) {
    PgnReader reader(text);
    std::vector<PgnGameRead> games;
    PgnGameRead game;
    while (reader.Next(game))
        games.push_back(std::move(game));
    return games;
}

} // namespace kalmora_db
