// Reads the move lines of a German text and plays every move.
//
// A line starts at a numbered move ("1.e4", "3...a6") and runs over blanks
// and line ends through moves, move numbers and annotation marks; a word of
// prose, a punctuation mark or a result ("1-0") ends it. A numbered move
// that does not continue the line it stands in answers the side line before
// it when that stopped just before the move and allows it ("Nimmt er mit
// 10...De6:? zurück, gewinnt 11.Te1!"); otherwise it branches from the
// latest line that began at move 1: its moves before the named one are
// played first; when that game stops before the named move, the move may go
// on where the line before it stopped. Moves without a number outside a
// line are prose.
//
// A line that none of this places (it starts from a position that the text
// only describes) is looked for in every earlier line, the latest first:
// where one of them reaches its move number with its first move legal, it
// starts there; otherwise it stays unplaced and its moves are not played.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chess/position.h"

namespace chess {

struct MoveTextError {
    int line = 0; // counting from 1
    std::string token;
    std::string reason;
};

enum class LineStart {
    Game,         // at move 1
    Branch,       // from the latest game, at its move number
    Continuation, // where the line before it stopped
    Elsewhere,    // from an earlier line that reaches its move number
};

struct PlayedMove {
    Move move;
    std::string written;    // as the text has it, its number included
    std::string annotation; // "!", "?", "!?" ... behind it, or ""
    int line = 0;
    std::size_t offset = 0; // where its token starts in the text, in bytes
};

// One line as played: where it stands, its moves, and the position after
// its last move.
struct PlayedSequence {
    int firstLine = 0;
    int lastLine = 0;
    std::string moves; // as written, joined by one blank
    std::string fen;
    LineStart start = LineStart::Game;
    int startPly = 0; // half-moves played before its first move
    int base = -1;    // the sequence it starts from (an index into `sequences`), -1 for a game
    // The whole way from the starting position: the moves taken from its
    // base, then its own.
    std::vector<Move> path;
    std::vector<PlayedMove> played; // its own moves
};

struct UnplacedLine {
    int firstLine = 0;
    int lastLine = 0;
    std::string moves; // as written
};

struct MoveTextReport {
    std::optional<MoveTextError> error; // the first bad move; reading stops there
    int movesChecked = 0;
    // Every line that began at move 1, its tokens joined by one blank, the
    // result that ended it included.
    std::vector<std::string> games;
    // Every line that played a move, in the order of the text.
    std::vector<PlayedSequence> sequences;
    std::vector<UnplacedLine> unplaced;
};

// `text` in code page 437, lines ended by CR LF or LF.
MoveTextReport ReadMoveText(std::string_view text);

// The position after the first `plies` moves of a path.
Position PositionAfter(const std::vector<Move>& path, std::size_t plies);

} // namespace chess
