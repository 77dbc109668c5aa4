// Checks what the prose of an opening text says about its positions, kind
// by kind, on the positions the move-line reader plays: checks and mates,
// open and half-open files, passed, isolated and doubled pawns, material,
// what a piece defends, attacks or threatens, endgames and exchanges.
// "erzwingt" needs an engine: such a claim comes back with the positions
// to ask it about. A claim that names no position it can find is listed,
// never guessed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace text_claims {

enum class Verdict {
    Holds,
    False,
    Unplaced,  // the text names no position or move the checker can find
    ForEngine, // only an engine can tell: see `questions`
};

// "Is `move` (UCI) the one reasonable move in `fen`?"
struct EngineQuestion {
    std::string fen;
    std::string move;
    std::string written; // as the text has it
};

struct Claim {
    int line = 0;
    std::string kind;  // "Schach", "offene Linie", "Mehrbauer" ...
    std::string words; // the words around it, UTF-8
    Verdict verdict = Verdict::Unplaced;
    std::string reason; // what was found, UTF-8
    std::vector<EngineQuestion> questions;
};

// `text` in code page 437 with its move lines; the claims in the order of
// the text. An illegal move stops the reading there (the legality test
// names it).
std::vector<Claim> CheckClaims(std::string_view text);

const char* VerdictName(Verdict verdict);

} // namespace text_claims
