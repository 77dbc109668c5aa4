// Reading a sentence's words for what they name: squares, files, pieces,
// sides, and the words that make a claim hypothetical.
#pragma once

#include "tools/text_claims/prose.h"

#include <optional>
#include <string>
#include <string_view>

namespace text_claims {

std::string Lower(std::string_view utf8); // ASCII letters and Ä, Ö, Ü

// "e4" -> 28; -1 for any other word.
int SquareOfWord(std::string_view word);
// "d-Linie", "d-Bauer", "d-Bauern", "d-Freibauer" -> 3; -1 otherwise.
int FileOfWord(std::string_view word);
// "Dame", "Springers", "Läufer" ... -> 'Q', 'N', 'B'; 0 otherwise.
char PieceOfWord(std::string_view word);
// "Weiß", "weißen" -> White; "Schwarz", "schwarze" -> Black.
std::optional<bool> SideOfWord(std::string_view word);

// The side the sentence names nearest to word `at`, before it first.
std::optional<bool> SideNear(const Sentence& sentence, std::size_t at);
// The same for "Weiß" and "Schwarz" alone, the sides that act ("Schwarz
// jagt den weißen König und erzwingt ..." names Black).
std::optional<bool> SubjectNear(const Sentence& sentence, std::size_t at);

// The sentence speaks of what may, would or usually happen, not of the
// position before it.
bool IsHypothetical(const Sentence& sentence);
// "nicht", "kein", "ohne" ... in the sentence.
bool IsNegated(const Sentence& sentence);
// "statt", "stattdessen": the sentence speaks of another line.
bool IsAlternative(const Sentence& sentence);

// The words from `at - before` to `at + after`, joined by blanks.
std::string Around(const Sentence& sentence, std::size_t at, std::size_t before = 4,
                   std::size_t after = 5);

bool HasWord(const Sentence& sentence, std::string_view lowerWord);

std::string SquareName(int square);

} // namespace text_claims
