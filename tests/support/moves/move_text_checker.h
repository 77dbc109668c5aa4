// Finds the move sequences in a shipped text and plays every move.
//
// A sequence starts at a numbered move ("1.e4", "3...a6") and runs over
// blanks and line ends through moves, move numbers and annotation marks; a
// word of prose, a punctuation mark or a result ("1-0") ends it. A numbered
// move that does not continue the sequence it stands in branches from the
// latest sequence that began at move 1: its moves before the named one are
// played first; when that game stops before the named move, the move may
// go on where the sequence before it stopped. Moves without a number
// outside a sequence are prose.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace chess_check {

struct MoveTextError {
    int line = 0; // counting from 1
    std::string token;
    std::string reason;
};

// One sequence as played: where it stands, its moves as written, and the
// position after its last move.
struct PlayedSequence {
    int first_line = 0;
    int last_line = 0;
    std::string moves;
    std::string fen;
};

struct MoveTextReport {
    std::optional<MoveTextError> error; // the first bad move; checking stops there
    int moves_checked = 0;
    // Every sequence that began at move 1, its tokens joined by one blank,
    // the result that ended it included.
    std::vector<std::string> games;
    // Every sequence that played a move, in the order of the text.
    std::vector<PlayedSequence> sequences;
};

MoveTextReport CheckMoveText(std::string_view text);

} // namespace chess_check
