// Reads PGN game by game: the tag pairs, the moves as written with their
// comments, NAGs and nested variations, and the result. Each line is
// decoded on its own (UTF-8, else Latin-1), a byte order mark, CR LF and
// "%" escape lines are taken in stride, and a fault costs only the game it
// is in. Whether a move is legal is not this reader's concern.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pgn/move_tree.h"

namespace kalmora_db {

// The most a game may take, as PGN and as a game file: its text, and its
// moves, NAGs, comments and variations, each of which costs some hundred
// bytes while it is read and converted. A larger game is skipped, so that
// memory stays bounded whatever the input.
inline constexpr std::size_t kMaxGameBytes = 128u << 10;
inline constexpr std::size_t kMaxGameItems = 8000;

struct PgnGame {
    int line = 0; // where the game starts, counting from 1
    std::vector<std::pair<std::string, std::string>> tags;
    PgnLine moves;
    std::string result; // "1-0", "0-1", "1/2-1/2", "*", or empty when missing

    // The value of a tag, or nothing when the game has no such tag.
    const std::string* Tag(std::string_view name) const;
};

struct PgnFault {
    int line = 0;
    std::string message;
};

struct PgnGameRead {
    PgnGame game;
    std::optional<PgnFault> fault; // the game cannot be read
};

// Reads the moves, comments, NAGs, variations and result of a movetext
// (UTF-8) into `out`; variations nested more than 255 deep are a fault. With `stopAtProse` the
// first word that cannot be a move ends the movetext: `stoppedAt` tells where, and a game file's
// prose begins there. Nothing when it reads, else the fault.
std::optional<PgnFault> ReadMovetext(std::string_view text, int firstLine, bool stopAtProse,
                                     PgnLine& out, std::string& result,
                                     std::size_t* stoppedAt = nullptr);

// Reads from a file descriptor, or from a text in memory, one game at a time.
class PgnReader {
  public:
    explicit PgnReader(int fd);
    explicit PgnReader(std::string_view text);

    // The next game, or false at the end of the input (or on a read error).
    bool Next(PgnGameRead& out);

    std::uint64_t BytesRead() const { return bytesRead_; }
    int Latin1Lines() const { return latin1Lines_; }            // lines read as Latin-1
    int Utf8Lines() const { return utf8Lines_; }                // lines of UTF-8 beyond ASCII
    const std::string& ReadError() const { return readError_; } // strerror of a failed read

  private:
    bool NextLine(std::string& line);
    // The next line, from the one put back, the text read again, or the input.
    bool TakeLine(std::string& line, int& number);

    int fd_ = -1;
    std::string_view text_;
    std::string buffer_;
    std::size_t at_ = 0;
    bool eof_ = false;
    bool firstLine_ = true;
    int line_ = 0;
    std::uint64_t bytesRead_ = 0;
    int latin1Lines_ = 0;
    int utf8Lines_ = 0;
    std::string readError_;
    std::optional<std::string> pending_; // a line that begins the next game
    int pendingLine_ = 0;
    std::string replay_; // lines read again after a comment that never ends
    std::size_t replayAt_ = 0;
    int replayLine_ = 0;
};

// All games of a text, each read or with its fault.
std::vector<PgnGameRead> ReadPgn(std::string_view text);

} // namespace kalmora_db
