// A text as prose beside its moves: its words in sentences, and for every
// sentence the moves it speaks of (those written in it, those of the move
// lines it comments on or leads to) with the position before each.
#pragma once

#include "chess/move_text.h"
#include "chess/position.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace text_claims {

struct Word {
    std::string text;       // UTF-8, brackets, quotes and punctuation around it taken off
    std::size_t offset = 0; // where its token starts in the text
    int line = 0;
    bool isMove = false; // a move the move-line reader played
};

struct MoveInText {
    std::size_t offset = 0;
    int line = 0;
    std::string written;
    chess::Position before;
    chess::Move move;

    chess::Position After() const;
    bool White() const { return before.WhiteToMove(); }
    char Kind() const; // the kind of the piece that moves, 'K' ... 'P'
};

struct Sentence {
    std::vector<Word> words;
    std::string section;    // the heading it stands under ("Hauptvarianten")
    bool isHeading = false; // a variation's title, "B) Sf6 mit Abtausch auf d4"
    // The moves it speaks of in the order of the text: empty for prose
    // that names no position.
    std::vector<MoveInText> moves;
    // Prose on the model game that names no move of its own: it may speak
    // of any moment of the game.
    bool wholeGame = false;
};

// `text` in code page 437.
std::vector<Sentence> ReadProse(std::string_view text, const chess::MoveTextReport& report);

// The position the sentence speaks of at `offset`: after the last of its
// moves before that point, or after its last move when none stands before
// it; false when it speaks of none.
bool PositionAt(const Sentence& sentence, std::size_t offset, chess::Position& position);
// After its last move.
bool PositionAtEnd(const Sentence& sentence, chess::Position& position);
// The moves after which the sentence may speak of the board at `offset`,
// as indices into its moves: the one of PositionAt, or every move of the
// game for prose on the whole game; empty when it speaks of none.
std::vector<std::size_t> PointsAt(const Sentence& sentence, std::size_t offset);

// The move written at a word of the sentence, or nullptr.
const MoveInText* MoveAtWord(const Sentence& sentence, const Word& word);

} // namespace text_claims
