// Game files: code page 437 texts with CR LF line ends that hold a game's
// moves in German notation ("1.e4 e5 2.Sf3 Sc6 3.Lb5 a6 4.Lc6: dc6:").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kalmora_db {

struct WrittenToken {
    std::string text; // the move without its number, e.g. "Lc3:+"
    int line = 0;     // counting from 1
};

struct GameMoves {
    bool found = false; // the text holds a move sequence
    std::vector<WrittenToken> moves;
    std::string result; // the result that ends the sequence, if one does
};

// The game's move sequence: it starts at the first line that begins with
// "1." and runs through moves and move numbers, over line ends, up to a
// result or the first word that is neither. The text after it is prose.
GameMoves FindGameMoves(std::string_view text);

struct GameFileHead {
    std::string white, black, event, date, result, opening; // code page 437
};

// A game file as the program shows it: the players and the game's data,
// an empty line, then the moves in lines of at most 76 characters ending
// with the result, when there are moves, and the notes (code page 437) as a
// paragraph each. Code page 437, CR LF.
std::string WriteGameFile(const GameFileHead& head, const std::vector<std::string>& german_moves,
                          std::string_view result, const std::vector<std::string>& notes = {});

} // namespace kalmora_db
