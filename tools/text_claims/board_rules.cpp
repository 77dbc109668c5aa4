// Claims about the board: "offene Linie", "halboffene Linie", "Freibauer",
// "isolierter Bauer", "Doppelbauer", material, "Endspiel", "Abtausch der X".
#include "tools/text_claims/board_facts.h"
#include "tools/text_claims/rules.h"
#include "tools/text_claims/words.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>

namespace text_claims {
namespace {

// A word shorter than `start` is no special case: substr stops at the end of the word and the
// comparison fails.
bool StartsWith(std::string_view s, std::string_view start) {
    return s.substr(0, start.size()) == start;
}

// The positions a claim about the board may speak of (one, or every one
// of the model game), unless the sentence is about what may or usually
// happens.
std::vector<chess::Position> BoardAt(const Sentence& s, std::size_t at) {
    // An empty result tells the caller that there is nothing to test the claim on, and the rules
    // then report it as unplaced rather than false.
    std::vector<chess::Position> positions;
    if (IsHypothetical(s)) return positions;
    for (std::size_t i : PointsAt(s, s.words[at].offset))
        positions.push_back(s.moves[i].After());
    return positions;
}

// The claim with the reason of the first position it holds in, or of the
// last one when it holds in none.
void Judge(const Sentence& s, std::size_t at, const char* kind,
           const std::vector<chess::Position>& positions,
           const std::function<bool(const chess::Position&, std::string&)>& holds,
           std::vector<Claim>& claims) {
    // Each call of `holds` overwrites the reason. `positions` must not be empty, or the claim
    // would come out false with no finding behind it, so the rules leave through Unplaced before
    // they call this.
    std::string reason;
    for (const chess::Position& position : positions)
        if (holds(position, reason))
            return claims.push_back(MakeClaim(s, at, kind, Verdict::Holds, reason));
    claims.push_back(MakeClaim(s, at, kind, Verdict::False,
                               (s.wholeGame ? "at no moment of the game: " : "") + reason));
}

// Returns nothing, which lets a rule report the claim and leave in one statement. The reason tells
// a sentence without any moves from one that has moves but does not speak of the board as it
// stands.
void Unplaced(const Sentence& s, std::size_t at, const char* kind, std::vector<Claim>& claims) {
    claims.push_back(MakeClaim(s, at, kind, Verdict::Unplaced,
                               s.moves.empty() ? "no position" : "not about the board here"));
}

// Holds for the side the sentence names, or for either when it names none.
bool ForSide(const std::optional<bool>& side, const std::function<bool(bool)>& holds) {
    // With no side named White is tried first, and Black is skipped once White holds. A reason
    // that `holds` writes therefore belongs to the side tried last.
    return side ? holds(*side) : holds(true) || holds(false);
}

std::string PawnsOn(const chess::Position& position, int file) {
    const char name = static_cast<char>('a' + file);
    return std::string(1, name) + "-file: " + std::to_string(PawnsOnFile(position, true, file)) +
           " white, " + std::to_string(PawnsOnFile(position, false, file)) + " black pawns";
}

} // namespace

// Fires on the adjective before a file word or on a file word followed by "ist", then counts the
// pawns of both sides on that file. A word that fits neither form leaves `file` at -1 and makes no
// claim.
void FileRule(const Sentence& s, std::size_t at, std::vector<Claim>& claims) {
    const std::string w = Lower(s.words[at].text);
    bool half = false;
    int file = -1;
    if ((w == "offene" || w == "offenen" || w == "halboffene" || w == "halboffenen") &&
        at + 1 < s.words.size()) {
        half = StartsWith(w, "halb");
        file = FileOfWord(s.words[at + 1].text);
    } else if (FileOfWord(s.words[at].text) >= 0 && at + 2 < s.words.size() &&
               Lower(s.words[at + 1].text) == "ist") {
        // "die f-Linie ist offen", "... ist halb offen"
        const std::string state = Lower(s.words[at + 2].text);
        if (state == "offen" || state == "halboffen" ||
            (state == "halb" && at + 3 < s.words.size() &&
             Lower(s.words[at + 3].text) == "offen")) {
            // The state is "offen", "halboffen" or "halb" followed by "offen" here, so whatever is
            // not plain "offen" means half-open.
            half = state != "offen";
            file = FileOfWord(s.words[at].text);
        }
    }
    if (file < 0) return;
    const char* kind = half ? "halboffene Linie" : "offene Linie";
    const auto positions = BoardAt(s, at);
    if (positions.empty()) return Unplaced(s, at, kind, claims);
    Judge(
        s, at, kind, positions,
        [&](const chess::Position& position, std::string& reason) {
            const int white = PawnsOnFile(position, true, file);
            const int black = PawnsOnFile(position, false, file);
            reason = PawnsOn(position, file);
            // Half-open needs exactly one side without pawns. With 0 white and 1 black pawns the
            // file is half-open; with 0 and 0 it is open, and a claim of half-open is false.
            return half ? (white == 0) != (black == 0) : white == 0 && black == 0;
        },
        claims);
}

// Finds the kind of pawn, then as much of its place and colour as the words give, and looks for
// one pawn that fits them all. Details that are not named stay open, so a bare "Freibauer" holds
// if either side has a passed pawn anywhere.
void PawnRule(const Sentence& s, std::size_t at, std::vector<Claim>& claims) {
    const std::string w = Lower(s.words[at].text);
    const char* kind = nullptr;
    // Searched inside the word, so that endings and compounds such as "Freibauern" or
    // "c-Doppelbauer" count as well.
    if (w.find("freibauer") != std::string::npos) {
        kind = "Freibauer";
    } else if (w.find("doppelbauer") != std::string::npos) {
        kind = "Doppelbauer";
    } else if (w == "isolani" || (StartsWith(w, "isolierte") && at + 1 < s.words.size() &&
                                  Lower(s.words[at + 1].text).find("bauer") != std::string::npos)) {
        kind = "isolierter Bauer";
    }
    if (!kind) return;
    // The square or file it names: "Freibauer auf d5", "den Freibauern d6",
    // "c-Doppelbauer", "isolierten Damenbauern"; "nach d6" is where it goes.
    int square = -1;
    int file = FileOfWord(s.words[at].text);
    for (std::size_t i = at; i < s.words.size() && i <= at + 3 && square < 0; ++i) {
        const std::string word = Lower(s.words[i].text);
        // A written move ends the search, since its target square would otherwise be taken for the
        // square of the pawn.
        if (i > at && s.words[i].isMove) break;
        square = SquareOfWord(s.words[i].text);
        if (square >= 0 && Lower(s.words[i - 1].text) == "nach") {
            // The pawn is not on that square yet, so just the file is kept: "Freibauer nach d6"
            // gives square 43, file 3, and any passed pawn on the d-file will do.
            file = square % 8;
            square = -1;
            break;
        }
        // The first file found stays. A square found later still replaces it, because the file is
        // taken from the square after the loop.
        if (file < 0 && FileOfWord(s.words[i].text) >= 0) file = FileOfWord(s.words[i].text);
        if (file < 0 && word.find("damenbauer") != std::string::npos) file = 3;
        if (file < 0 && word.find("königsbauer") != std::string::npos) file = 4;
    }
    if (square >= 0) file = square % 8;
    // The test below can confirm that a pawn exists but not that it is missing, so a negated
    // sentence gets no positions and ends as unplaced.
    const auto positions = IsNegated(s) ? std::vector<chess::Position>() : BoardAt(s, at);
    if (positions.empty()) return Unplaced(s, at, kind, claims);
    // Whose pawn: only "der weiße Freibauer", "die schwarzen Doppelbauern"
    // say it; "Schwarz spielt gegen den Doppelbauern" speaks of White's.
    std::optional<bool> side;
    // Looks at up to two words before the claim. A small first letter marks the adjective, as
    // German nouns are capitalised; if both words name a side, the nearer one wins.
    for (std::size_t i = at > 2 ? at - 2 : 0; i < at; ++i)
        if (std::islower(static_cast<unsigned char>(s.words[i].text[0])))
            if (const auto adjective = SideOfWord(s.words[i].text)) side = adjective;
    const std::string_view name = kind;
    std::string where = square >= 0 ? "on " + SquareName(square)
                        : file >= 0
                            ? std::string("on the ") + static_cast<char>('a' + file) + "-file"
                            : "anywhere";
    // A named square settles which pawn is meant. The colour is then neither tested in the loop
    // below nor mentioned in the reason.
    if (square < 0 && side) where += *side ? " for White" : " for Black";
    Judge(
        s, at, kind, positions,
        [&](const chess::Position& position, std::string& reason) {
            reason = "no such pawn " + where;
            for (int sq = 0; sq < 64; ++sq) {
                if ((square >= 0 && sq != square) || (file >= 0 && sq % 8 != file)) continue;
                if (KindAt(position, sq) != 'P') continue;
                if (square < 0 && side && IsWhiteAt(position, sq) != *side) continue;
                // The last case is the doubled pawn: two or more pawns of this pawn's own colour
                // on its file, so one white and one black pawn do not count.
                const bool fits = name == "Freibauer" ? IsPassedPawn(position, sq)
                                  : name == "isolierter Bauer"
                                      ? IsIsolatedPawn(position, sq)
                                      : PawnsOnFile(position, IsWhiteAt(position, sq), sq % 8) >= 2;
                if (fits) {
                    reason = "such a pawn on " + SquareName(sq);
                    return true;
                }
            }
            return false;
        },
        claims);
}

// Reads the wording into a required lead, an exact lead or a regained loss, then compares the
// material after each move the sentence may speak of. A lead is a difference in piece values, not
// a count of pawns.
void MaterialRule(const Sentence& s, std::size_t at, std::vector<Claim>& claims) {
    const std::string w = Lower(s.words[at].text);
    const auto wordAt = [&](std::size_t i) {
        return i < s.words.size() ? Lower(s.words[i].text) : std::string();
    };
    // "holt den Bauern zurück": the verb a few words before.
    const auto verbBefore = [&] {
        // Goes back at most six words and stops at the start of the sentence. "zurück" alone is
        // too common to count as a claim about material without one of these verbs.
        for (std::size_t i = at > 6 ? at - 6 : 0; i < at; ++i)
            for (std::string_view verb : {"gewinnt", "holt", "gewann", "holte", "erobert"})
                if (wordAt(i) == verb) return true;
        return false;
    };
    int needed = 0; // pawns up, at least
    int exactly = -1;
    const char* kind = nullptr;
    bool regained = false;
    if (StartsWith(w, "mehrbauer")) {
        if (HasWord(s, "zurück")) return; // given back
        kind = "Mehrbauer";
        needed = 1;
    } else if (w == "mehr" && at >= 2 &&
               (wordAt(at - 1) == "bauern" || wordAt(at - 1) == "bauer")) {
        const std::string count = wordAt(at - 2);
        // A stated number is held to exactly: "zwei Bauern mehr" is false at a lead of 3. Any
        // other word in this place makes no claim.
        exactly = count == "zwei" ? 2 : count == "drei" ? 3 : count == "einen" ? 1 : -1;
        if (exactly < 0) return;
        kind = "Bauern mehr";
        needed = exactly;
    } else if (w == "mehr" && at >= 1 && wordAt(at - 1) == "figur") {
        kind = "Figur mehr";
        // Two rather than three, so that a knight or bishop won for a pawn, 3 - 1, still counts as
        // a piece up.
        needed = 2;
    } else if (w == "zurückgewonnen" || w == "zurückgewinnt" || w == "zurückgeholt" ||
               w == "zurückholt" || (w == "zurück" && verbBefore())) {
        kind = "gewinnt zurück";
        regained = true;
    } else {
        return;
    }
    // "holt danach eine Figur zurück" speaks of a later move than it names.
    const auto points = IsHypothetical(s) || IsNegated(s) || (regained && HasWord(s, "danach"))
                            ? std::vector<std::size_t>()
                            : PointsAt(s, s.words[at].offset);
    if (points.empty()) return Unplaced(s, at, kind, claims);
    const auto diff = [](const chess::Position& p, bool white) {
        return Material(p, white) - Material(p, !white);
    };
    const auto side = SideNear(s, at);
    std::string reason;
    const bool holds = ForSide(side, [&](bool white) {
        for (std::size_t point : points) {
            const chess::Position position = s.moves[point].After();
            const int now = diff(position, white);
            reason = "material " + std::to_string(Material(position, true)) + ":" +
                     std::to_string(Material(position, false));
            if (!regained) {
                if (exactly >= 0 ? now == exactly : now >= needed) return true;
                continue;
            }
            // Down before, after a move of its own, and less so now.
            int least = 0;
            // The position before an opponent's move is the one this side left behind, so a loss
            // it recaptures at once is not counted. If Black takes a knight and White takes back,
            // White's balance here stays 0; if White is left at -1 and later reaches 0, the pawn
            // was regained. `least` starts at 0, so a side that was never down fails the test.
            for (std::size_t i = 0; i <= point; ++i)
                if (s.moves[i].White() != white)
                    least = std::min(least, diff(s.moves[i].before, white));
            if (least < 0 && now > least) return true;
            reason += least < 0 ? ", still down" : ", not down before";
        }
        return false;
    });
    claims.push_back(MakeClaim(s, at, kind, holds ? Verdict::Holds : Verdict::False, reason));
}

void EndgameRule(const Sentence& s, std::size_t at, std::vector<Claim>& claims) {
    const std::string w = Lower(s.words[at].text);
    if (!StartsWith(w, "endspiel")) return;
    // The plural forms speak of endgames in general, so they get no position and end as unplaced.
    const auto positions =
        w == "endspielen" || w == "endspiele" ? std::vector<chess::Position>() : BoardAt(s, at);
    if (positions.empty()) return Unplaced(s, at, "Endspiel", claims);
    Judge(
        s, at, "Endspiel", positions,
        [](const chess::Position& position, std::string& reason) {
            const bool queensOff =
                CountOf(position, true, 'Q') == 0 && CountOf(position, false, 'Q') == 0;
            // Both sides must be within the limit. Queen and knight, 12, pass with the queens
            // still on; queen and rook, 14, do not. With both queens gone the other pieces do not
            // matter.
            const bool little =
                PieceMaterial(position, true) <= 13 && PieceMaterial(position, false) <= 13;
            reason = queensOff ? "queens off"
                     : little  ? "little material"
                               : "queens on the board, pieces " +
                                    std::to_string(PieceMaterial(position, true)) + ":" +
                                    std::to_string(PieceMaterial(position, false));
            return queensOff || little;
        },
        claims);
}

// Reads which pieces were exchanged and compares how many each side has left with none at all or
// with the number before the sentence's first move. Both sides must pass, as an exchange takes
// from each.
void ExchangeRule(const Sentence& s, std::size_t at, std::vector<Claim>& claims) {
    const std::string w = Lower(s.words[at].text);
    char piece = 0;
    bool all = false; // "Abtausch der Damen": none of them left
    int colour = -1;  // bishops of one colour: 0 dark squares, 1 light
    if (w == "abtausch" && at + 2 < s.words.size() && Lower(s.words[at + 1].text) == "der") {
        std::string what = Lower(s.words[at + 2].text);
        if (what == "weißfeldrigen" || what == "schwarzfeldrigen") {
            colour = what == "weißfeldrigen" ? 1 : 0;
            what = at + 3 < s.words.size() ? Lower(s.words[at + 3].text) : "";
        }
        if (what == "damen") piece = 'Q';
        if (what == "türme") piece = 'R';
        if (what == "läufer") piece = 'B';
        if (what == "springer") piece = 'N';
        // 'M' is no piece on the board; it stands for bishops and knights together and is resolved
        // in `count`.
        if (what == "leichtfiguren") piece = 'M';
        // Plain "Läufer" and "Springer" stay out: for them one fewer on each side is enough, while
        // the others must be gone completely. With a square colour named, just the bishops on that
        // colour have to be gone.
        all = piece == 'Q' || piece == 'R' || piece == 'M' || colour >= 0;
    } else {
        // Compared by their beginning, so inflected forms match too. Of these words "Damentausch"
        // alone asks for none left.
        for (const auto& [stem, kind] : {std::pair<std::string_view, char>{"damentausch", 'Q'},
                                         {"läufertausch", 'B'},
                                         {"springertausch", 'N'},
                                         {"turmtausch", 'R'},
                                         {"leichtfigurentausch", 'M'}})
            if (StartsWith(w, stem)) piece = kind;
        all = piece == 'Q';
    }
    if (!piece) return;
    // An exchange that is denied, offered or given as an alternative need not have happened on the
    // board, so it is not tested.
    const auto positions =
        IsNegated(s) || IsAlternative(s) || HasWord(s, "bietet") || HasWord(s, "anbieten")
            ? std::vector<chess::Position>()
            : BoardAt(s, at);
    if (positions.empty()) return Unplaced(s, at, "Abtausch", claims);
    const auto count = [&](const chess::Position& p, bool white) {
        if (piece == 'M') return CountOf(p, white, 'B') + CountOf(p, white, 'N');
        if (colour < 0) return CountOf(p, white, piece);
        int n = 0;
        // The sum of rank and file gives the colour of the square: a1 is 0 + 0, even and dark; h1
        // is 0 + 7, odd and light.
        for (int sq = 0; sq < 64; ++sq)
            if (KindAt(p, sq) == 'B' && IsWhiteAt(p, sq) == white &&
                (sq / 8 + sq % 8) % 2 == colour)
                ++n;
        return n;
    };
    // Must stay below the check for empty positions: a position found there comes from a move of
    // the sentence, so a first move exists.
    const chess::Position& start = s.moves.front().before;
    Judge(
        s, at, "Abtausch", positions,
        [&](const chess::Position& position, std::string& reason) {
            reason = "left: " + std::to_string(count(position, true)) + " white, " +
                     std::to_string(count(position, false)) + " black";
            bool holds = true;
            // "Fewer" is strict: two bishops each at the start and one each now holds, while a
            // side that had none to begin with makes the claim false.
            for (bool white : {true, false})
                holds = holds && (all ? count(position, white) == 0
                                      : count(position, white) < count(start, white));
            return holds;
        },
        claims);
}

} // namespace text_claims
