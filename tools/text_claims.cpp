// Checks the claims of the given texts against their positions and prints
// one tab-separated row per claim: file, line, kind, verdict ("holds",
// "FALSE", "unplaced", "engine"), the words around it, what was found, and
// for "engine" the questions for tools/engine_verdicts.py as
// FEN|move|written, joined by " ; ". The exit status is 1 when a claim is
// false. --false prints only the false ones.
#include "tools/text_claims/claims.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    bool onlyFalse = false;
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--false") == 0) {
            onlyFalse = true;
            continue;
        }
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::cerr << "cannot read " << argv[i] << "\n";
            status = 2;
            continue;
        }
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        for (const auto& claim : text_claims::CheckClaims(text)) {
            const bool isFalse = claim.verdict == text_claims::Verdict::False;
            if (isFalse && status == 0) status = 1;
            if (onlyFalse && !isFalse) continue;
            std::cout << argv[i] << '\t' << claim.line << '\t' << claim.kind << '\t'
                      << text_claims::VerdictName(claim.verdict) << '\t' << claim.words << '\t'
                      << claim.reason << '\t';
            for (std::size_t q = 0; q < claim.questions.size(); ++q)
                std::cout << (q ? " ; " : "") << claim.questions[q].fen << '|'
                          << claim.questions[q].move << '|' << claim.questions[q].written;
            std::cout << '\n';
        }
    }
    return status;
}
