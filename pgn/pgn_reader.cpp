#include "pgn/pgn_reader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "pgn/pgn_text.h"
#include "pgn/text_encoding.h"

namespace kalmora_db {
namespace {

// A game larger than kMaxGameBytes is skipped and reading goes on behind
// it with bounded memory.
constexpr std::size_t kChunk = 1u << 16;
// A longer line belongs to a game too large: it is cut into lines of this
// length, so that memory stays bounded and the search for its end does not
// start over.
constexpr std::size_t kMaxLineBytes = kMaxGameBytes;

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
