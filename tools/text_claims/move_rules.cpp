// Claims about moves: "Schach", "matt", "deckt", "greift ... an", "droht",
// "erzwingt".
#include "tools/text_claims/board_facts.h"
#include "tools/text_claims/rules.h"
#include "tools/text_claims/words.h"

#include "base/cp437.h"
#include "chess/position.h"

#include <algorithm>
#include <cctype>

namespace text_claims {
namespace {

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// "Springerschach" -> 'N'; "Schach" -> 0; -1 for no word of check.
int CheckWordPiece(const std::string& lower) {
    std::string_view w = lower;
    if (EndsWith(w, "s")) w.remove_suffix(1);
    if (!EndsWith(w, "schach")) return -1;
    const std::string_view prefix = w.substr(0, w.size() - 6);
    if (prefix.empty() || prefix == "abzugs" || prefix == "doppel" || prefix == "zwischen")
        return 0;
    if (prefix == "springer") return 'N';
    if (prefix == "damen") return 'Q';
    if (prefix == "läufer") return 'B';
    if (prefix == "turm") return 'R';
    if (prefix == "bauern") return 'P';
    return -1; // "Dauerschach" and the game's own compounds
}

// The square named by "auf X" or "nach X" within a few words after `at`.
int SquareAfter(const Sentence& s, std::size_t at, std::size_t reach = 4) {
    for (std::size_t i = at + 1; i < s.words.size() && i <= at + reach; ++i) {
        const std::string lower = Lower(s.words[i].text);
        if ((lower == "auf" || lower == "nach") && i + 1 < s.words.size()) {
            const int square = SquareOfWord(s.words[i + 1].text);
            if (square >= 0) return square;
        }
    }
    return -1;
}

std::string Uci(const chess::Move& move) {
    std::string out = SquareName(move.from) + SquareName(move.to);
    if (move.promotion) out += static_cast<char>(move.promotion - 'A' + 'a');
    return out;
}

std::string Written(const MoveInText& m) {
    return base::cp437::ToUtf8(m.written);
}

} // namespace

void CheckRule(const Sentence& s, std::size_t at, std::vector<Claim>& claims) {
    const int named = CheckWordPiece(Lower(s.words[at].text));
    if (named < 0) return;
    char piece = static_cast<char>(named);
    // "das Schach der Dame auf h4", "mit dem Läufer Doppelschach"
    for (std::size_t i = at + 1; !piece && i < s.words.size() && i <= at + 3; ++i) {
        const std::string w = Lower(s.words[i].text);
        if (const char kind = PieceOfWord(s.words[i].text); kind && kind != 'K')
            piece = kind;
        else if (w != "der" && w != "des" && w != "dem" && w != "mit")
            break;
    }
    if (!piece && at >= 2 && Lower(s.words[at - 2].text) == "dem" && at >= 3 &&
        Lower(s.words[at - 3].text) == "mit") {
        if (const char kind = PieceOfWord(s.words[at - 1].text); kind != 'K') piece = kind;
    }
    const int square = SquareAfter(s, at);
    std::vector<const MoveInText*> candidates;
    const bool direct = at + 1 < s.words.size() && s.words[at + 1].isMove;
    if (direct) {
        // "das Schach Dh4+"
        if (const MoveInText* m = MoveAtWord(s, s.words[at + 1])) candidates.push_back(m);
    } else if (piece || square >= 0) {
        for (const MoveInText& m : s.moves)
            if ((!piece || m.Kind() == piece) && (square < 0 || m.move.to == square))
                candidates.push_back(&m);
    }
    for (const MoveInText* m : candidates)
        if (m->before.GivesCheck(m->move)) {
            claims.push_back(
                MakeClaim(s, at, "Schach", Verdict::Holds, Written(*m) + " gives check"));
            return;
        }
    // Only a move named by its square, or written beside the word, can be
    // held to it; a sentence on what may happen holds nothing.
    if (candidates.empty() || (!direct && square < 0) || IsNegated(s) || IsHypothetical(s)) {
        claims.push_back(MakeClaim(s, at, "Schach", Verdict::Unplaced,
                                   s.moves.empty() ? "no position" : "no such move"));
        return;
    }
    claims.push_back(MakeClaim(s, at, "Schach", Verdict::False,
                               Written(*candidates.front()) + " gives no check"));
}

void MateRule(const Sentence& s, std::size_t at, std::vector<Claim>& claims) {
    const std::string lower = Lower(s.words[at].text);
    if (lower != "matt" && lower != "mattgesetzt" && lower != "mattsetzt") return;
    if (at > 0 && s.words[at - 1].isMove) {
        // "7.Le2 Sf3 matt": the word names the move before it.
        const MoveInText* m = MoveAtWord(s, s.words[at - 1]);
        if (m && !m->before.GivesMate(m->move))
            return claims.push_back(
                MakeClaim(s, at, "matt", Verdict::False, Written(*m) + " does not mate"));
    }
    // "droht Matt", "gegen das Matt", "Matt in drei Zügen": no mate yet.
    if (s.moves.empty() || IsHypothetical(s) || IsNegated(s) || HasWord(s, "in") ||
        HasWord(s, "gegen") || HasWord(s, "droht") ||
        (at > 0 && Lower(s.words[at - 1].text) == "das")) {
        claims.push_back(MakeClaim(s, at, "matt", Verdict::Unplaced,
                                   s.moves.empty() ? "no position" : "not a mate on the board"));
        return;
    }
    for (const MoveInText& m : s.moves)
        if (m.before.GivesMate(m.move))
            return claims.push_back(
                MakeClaim(s, at, "matt", Verdict::Holds, Written(m) + " mates"));
    claims.push_back(
        MakeClaim(s, at, "matt", Verdict::False, "no move of the lines it speaks of mates"));
}

namespace {

// The moves that the sentence names as doing what the word at `at` says:
// those after "mit" ("deckt den Bauern mit 5.Sc3 oder 5.Sb5"), else the
// nearest move before the word.
std::vector<const MoveInText*> ActingMoves(const Sentence& s, std::size_t at) {
    std::vector<const MoveInText*> moves;
    for (std::size_t i = at + 1; i + 1 < s.words.size(); ++i) {
        if (Lower(s.words[i].text) != "mit") continue;
        for (std::size_t k = i + 1; k < s.words.size(); ++k) {
            const std::string w = Lower(s.words[k].text);
            if (s.words[k].isMove) {
                if (const MoveInText* m = MoveAtWord(s, s.words[k])) moves.push_back(m);
            } else if (w != "oder" && w != "und") {
                break;
            }
        }
        if (!moves.empty()) return moves;
    }
    for (std::size_t i = at; i-- > 0;)
        if (s.words[i].isMove) {
            if (const MoveInText* m = MoveAtWord(s, s.words[i])) moves.push_back(m);
            break;
        }
    return moves;
}

// The target square of "deckt X" or "greift X an": the first square among
// the few words after the verb.
int TargetAfter(const Sentence& s, std::size_t at, std::size_t reach) {
    for (std::size_t i = at + 1; i < s.words.size() && i <= at + reach; ++i) {
        if (s.words[i].isMove) return -1;
        const int square = SquareOfWord(s.words[i].text);
        if (square >= 0) return square;
    }
    return -1;
}

} // namespace

namespace {

// What "deckt X" or "greift X an" names as X: a square ("deckt e4", "greift
// den Läufer b4 an"), or else a piece ("greift die Dame an"): the squares
// of that piece of the other side (of its own side for "deckt").
struct Target {
    int square = -1;
    char piece = 0;
    std::optional<bool> white; // "die weiße Dame"

    bool Named() const { return square >= 0 || piece != 0; }
    std::vector<int> Squares(const chess::Position& position, bool attackerWhite, bool defends,
                             int attacker) const {
        if (square >= 0) return {square};
        std::vector<int> squares;
        const bool colour = defends ? attackerWhite : !attackerWhite;
        if (white && *white != colour) return squares;
        for (int sq = 0; sq < 64; ++sq)
            if (sq != attacker && KindAt(position, sq) == piece &&
                IsWhiteAt(position, sq) == colour)
                squares.push_back(sq);
        return squares;
    }
    std::string Name() const {
        if (square >= 0) return SquareName(square);
        return std::string("the ") + (piece == 'Q'   ? "queen"
                                      : piece == 'R' ? "rook"
                                      : piece == 'B' ? "bishop"
                                      : piece == 'N' ? "knight"
                                                     : "king");
    }
};

Target TargetOf(const Sentence& s, std::size_t at, std::size_t reach) {
    Target target;
    target.square = TargetAfter(s, at, reach);
    if (target.square >= 0) return target;
    for (std::size_t i = at + 1; i < s.words.size() && i <= at + reach; ++i) {
        if (s.words[i].isMove) break;
        const char piece = PieceOfWord(s.words[i].text);
        if (piece && piece != 'P') {
            target.piece = piece;
            target.white = SideOfWord(s.words[i - 1].text);
            break;
        }
    }
    return target;
}

bool ReachesAny(const chess::Position& position, int from, const std::vector<int>& targets) {
    return std::any_of(targets.begin(), targets.end(),
                       [&](int to) { return Reaches(position, from, to); });
}

} // namespace

void ReachRule(const Sentence& s, std::size_t at, std::vector<Claim>& claims) {
    const std::string verb = Lower(s.words[at].text);
    const bool defends = verb == "deckt";
    if (!defends && verb != "greift") return;
    const char* kind = defends ? "deckt" : "greift an";
    std::size_t reach = 4;
    if (!defends) {
        // "greift ... an": the target stands before "an".
        std::size_t an = at + 1;
        while (an < s.words.size() && an <= at + 6 && Lower(s.words[an].text) != "an")
            ++an;
        if (an >= s.words.size() || an > at + 6) return;
        reach = an - at;
    }
    const Target target = TargetOf(s, at, reach);
    if (!target.Named() || IsNegated(s) || s.moves.empty()) {
        claims.push_back(MakeClaim(s, at, kind, Verdict::Unplaced,
                                   !target.Named() ? "no square named" : "no position"));
        return;
    }
    const auto moves = ActingMoves(s, at);
    if (!moves.empty()) {
        for (const MoveInText* m : moves) {
            const chess::Position after = m->After();
            const auto squares = target.Squares(after, m->White(), defends, m->move.to);
            if (m->move.castle || squares.empty() || ReachesAny(after, m->move.to, squares))
                continue;
            claims.push_back(MakeClaim(s, at, kind, Verdict::False,
                                       Written(*m) + " does not reach " + target.Name()));
            return;
        }
        claims.push_back(MakeClaim(s, at, kind, Verdict::Holds,
                                   Written(*moves.front()) + " reaches " + target.Name()));
        return;
    }
    // "Der Läufer c4 greift f7 an", "der weiße Springer deckt e4": whose
    // piece only an adjective says.
    char piece = 0;
    int from = -1;
    std::optional<bool> side;
    for (std::size_t i = at > 4 ? at - 4 : 0; i < at; ++i) {
        if (const char p = PieceOfWord(s.words[i].text)) {
            piece = p;
            side = i > 0 && std::islower(static_cast<unsigned char>(s.words[i - 1].text[0]))
                       ? SideOfWord(s.words[i - 1].text)
                       : std::nullopt;
            from = -1;
            if (i + 1 < at) from = SquareOfWord(s.words[i + 1].text);
            if (from < 0 && i + 2 < at && Lower(s.words[i + 1].text) == "auf")
                from = SquareOfWord(s.words[i + 2].text);
        }
    }
    chess::Position position;
    PositionAt(s, s.words[at].offset, position);
    if (!piece) {
        claims.push_back(MakeClaim(s, at, kind, Verdict::Unplaced, "no piece named"));
        return;
    }
    bool found = false;
    for (int square = 0; square < 64; ++square) {
        if (from >= 0 && square != from) continue;
        if (KindAt(position, square) != piece) continue;
        if (side && IsWhiteAt(position, square) != *side) continue;
        const auto squares = target.Squares(position, IsWhiteAt(position, square), defends, square);
        if (squares.empty()) continue;
        found = true;
        if (ReachesAny(position, square, squares)) {
            claims.push_back(
                MakeClaim(s, at, kind, Verdict::Holds,
                          "the piece on " + SquareName(square) + " reaches " + target.Name()));
            return;
        }
    }
    if (!found) {
        claims.push_back(MakeClaim(s, at, kind, Verdict::Unplaced, "no such piece on the board"));
        return;
    }
    // Prose often speaks of the position a move later: only a piece named
    // by its square is held to the position before.
    claims.push_back(MakeClaim(s, at, kind, from >= 0 ? Verdict::False : Verdict::Unplaced,
                               "no such piece reaches " + target.Name()));
}

void ThreatRule(const Sentence& s, std::size_t at, std::vector<Claim>& claims) {
    if (Lower(s.words[at].text) != "droht") return;
    // "droht Sg5", "droht Schwarz sofort Df2: matt"
    std::size_t i = at + 1;
    std::optional<chess::WrittenMove> written;
    for (; i < s.words.size() && !written; ++i) {
        const std::string w = Lower(s.words[i].text);
        if (!s.words[i].isMove)
            written = chess::ParseGermanMove(base::cp437::FromUtf8(s.words[i].text));
        if (!written && !SideOfWord(w) && w != "sofort" && w != "jetzt" && w != "nun" &&
            w != "dann" && w != "schon" && w != "bereits")
            return;
    }
    if (!written) return;
    const Word& word = s.words[i - 1];
    const bool mates = i < s.words.size() && Lower(s.words[i].text) == "matt";
    if (s.moves.empty() || IsNegated(s)) {
        claims.push_back(MakeClaim(s, at, "droht", Verdict::Unplaced, "no position"));
        return;
    }
    // After some move of the lines before it, the side that made it could
    // play the move next, as if it moved again.
    const auto side = SideNear(s, at);
    std::string reason = "after no move of the lines";
    for (const MoveInText& m : s.moves) {
        if (m.offset > word.offset && !s.wholeGame) break;
        if (side && m.White() != *side) continue;
        chess::Position position = m.After();
        position.PassTurn();
        const auto move = position.Find(*written, reason);
        if (move && (!mates || position.GivesMate(*move))) {
            claims.push_back(
                MakeClaim(s, at, "droht", Verdict::Holds, word.text + " can follow " + Written(m)));
            return;
        }
    }
    claims.push_back(MakeClaim(s, at, "droht", Verdict::False,
                               word.text + (mates ? " mates " : " can follow ") +
                                   "after no move of the lines it speaks of"));
}

void ForceRule(const Sentence& s, std::size_t at, std::vector<Claim>& claims) {
    const std::string lower = Lower(s.words[at].text);
    if (lower != "erzwingt" && lower != "erzwang" && lower != "erzwingen") return;
    if (s.moves.empty()) {
        claims.push_back(MakeClaim(s, at, "erzwingt", Verdict::Unplaced, "no position"));
        return;
    }
    // The moves up to the claim, the last few of one line.
    std::size_t end = 0;
    while (end < s.moves.size() && s.moves[end].offset < s.words[at].offset)
        ++end;
    if (end == 0) end = s.moves.size();
    const std::size_t begin = end > 4 ? end - 4 : 0;
    const auto side = SubjectNear(s, at);
    // Without a side named, the line's last move is the forcing one.
    const bool forcer = side ? *side : s.moves[end - 1].White();
    Claim claim = MakeClaim(s, at, "erzwingt", Verdict::ForEngine,
                            std::string(forcer ? "White" : "Black") + " forces");
    for (std::size_t i = begin; i < end; ++i)
        if (s.moves[i].White() != forcer)
            claim.questions.push_back(
                {s.moves[i].before.ToFen(), Uci(s.moves[i].move), Written(s.moves[i])});
    if (claim.questions.empty()) claim.verdict = Verdict::Unplaced;
    claims.push_back(std::move(claim));
}

} // namespace text_claims
