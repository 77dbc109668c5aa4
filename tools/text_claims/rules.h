// The rules of the claims checker, one per kind of claim: each looks at
// word `at` of a sentence and, when a claim of its kind starts there,
// adds it with its verdict.
#pragma once

#include "tools/text_claims/claims.h"
#include "tools/text_claims/prose.h"

#include <vector>

namespace text_claims {

using Rule = void (*)(const Sentence& sentence, std::size_t at, std::vector<Claim>& claims);

// Moves: check, mate, what a piece defends, attacks or threatens, and what
// a side forces.
void CheckRule(const Sentence& sentence, std::size_t at, std::vector<Claim>& claims);
void MateRule(const Sentence& sentence, std::size_t at, std::vector<Claim>& claims);
void ReachRule(const Sentence& sentence, std::size_t at, std::vector<Claim>& claims);
void ThreatRule(const Sentence& sentence, std::size_t at, std::vector<Claim>& claims);
void ForceRule(const Sentence& sentence, std::size_t at, std::vector<Claim>& claims);

// The board: files, pawns, material, endgames and exchanges.
void FileRule(const Sentence& sentence, std::size_t at, std::vector<Claim>& claims);
void PawnRule(const Sentence& sentence, std::size_t at, std::vector<Claim>& claims);
void MaterialRule(const Sentence& sentence, std::size_t at, std::vector<Claim>& claims);
void EndgameRule(const Sentence& sentence, std::size_t at, std::vector<Claim>& claims);
void ExchangeRule(const Sentence& sentence, std::size_t at, std::vector<Claim>& claims);

// A claim at word `at` with its verdict.
Claim MakeClaim(const Sentence& sentence, std::size_t at, const char* kind, Verdict verdict,
                std::string reason);

} // namespace text_claims
