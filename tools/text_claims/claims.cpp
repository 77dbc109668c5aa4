/*
 * Turns a text into its list of claims: the move reader plays the move lines, ReadProse makes
 * sentences from the text and that report, and each word is offered to each rule in turn. A rule
 * adds a claim or returns without one, so the claims come out by word and, within a word, in the
 * order of the rules.
 */
#include "tools/text_claims/claims.h"

#include "chess/move_text.h"
#include "tools/text_claims/prose.h"
#include "tools/text_claims/rules.h"
#include "tools/text_claims/words.h"

namespace text_claims {

// `at` must be a valid index into the sentence's words. The questions stay empty here; ForceRule
// adds them afterwards.
Claim MakeClaim(const Sentence& sentence, std::size_t at, const char* kind, Verdict verdict,
                std::string reason) {
    Claim claim;
    claim.line = sentence.words[at].line;
    claim.kind = kind;
    claim.words = Around(sentence, at);
    claim.verdict = verdict;
    claim.reason = std::move(reason);
    return claim;
}

std::vector<Claim> CheckClaims(std::string_view text) {
    static constexpr Rule kRules[] = {CheckRule, MateRule, ReachRule,    ThreatRule,  ForceRule,
                                      FileRule,  PawnRule, MaterialRule, EndgameRule, ExchangeRule};
    const chess::MoveTextReport report = chess::ReadMoveText(text);
    std::vector<Claim> claims;
    for (const Sentence& sentence : ReadProse(text, report))
        for (std::size_t at = 0; at < sentence.words.size(); ++at)
            for (Rule rule : kRules)
                rule(sentence, at, claims);
    return claims;
}

const char* VerdictName(Verdict verdict) {
    switch (verdict) {
    case Verdict::Holds:
        return "holds";
    case Verdict::False:
        return "FALSE";
    case Verdict::Unplaced:
        return "unplaced";
    case Verdict::ForEngine:
        return "engine";
    }
    return "";
}

} // namespace text_claims
