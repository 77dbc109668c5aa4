// A PGN game to a record and its game file, read part by part: the first
// comment's notes, the names, the date, the result, the opening, the
// ratings, every other tag, and the moves.
#include <algorithm>
#include <cctype>
#include <set>

#include "base/cp437.h"
#include "chess/position.h"
#include "games/game_fields.h"
#include "kalmora_db/german_date.h"
#include "kalmora_db/record_pgn.h"
#include "kalmora_db/record_tags.h"
#include "kalmora_db/result_text.h"
#include "pgn/move_translation.h"
#include "pgn/text_encoding.h"

namespace kalmora_db {
namespace {

using base::cp437::ToUtf8;

// A date or result as its note in the first comment can give it back:
// single blanks, and no '|', which parts the notes.
std::string AsNote(std::string_view text) {
    std::string out;
    for (const char c : text)
        if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c == '|' ? '/' : c;
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// A rating the four characters of its field hold: a number of up to four digits.
bool IsRating(std::string_view text) {
    return !text.empty() && text.size() <= 4 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Standard chess by any of its names; lichess says "From Position" for a
// game of standard chess from a set-up position.
bool IsStandardChess(std::string variant) {
    for (char& c : variant)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return variant.empty() || variant == "standard" || variant == "chess" || variant == "normal" ||
           variant == "regular" || variant == "from position";
}

class GameImport {
  public:
    GameImport(const PgnGame& game, const OpeningNamer& namer) : game_(game), namer_(namer) {}

    ImportedGame Run() {
        ReadNotes();
        for (const TextTag& tag : kNameTags)
            TakeText(tag);
        TakeDate();
        TakeResult();
        TakeText(kOpeningTag);
        for (const RatingTag& tag : kRatingTags)
            TakeRating(tag);
        const Cp437Text gameFile = ToCp437Text(Value("GameFile"));
        if (!gameFile.lost && !gameFile.transliterated) out_.gameFile = gameFile.text;
        TakeOtherTags();
        TakeMoves();
        return std::move(out_);
    }

  private:
    // A tag's value without blanks around it, empty when missing or "?".
    std::string Value(std::string_view name) const {
        const std::string* value = game_.Tag(name);
        std::string text = value ? Trimmed(*value) : std::string();
        return text == "?" ? std::string() : text;
    }

    // Code page 437 of a tag's text, and what the way there changed; the
    // original, where it changed, for the game file to keep.
    std::string Cp437(std::string_view what, std::string_view utf8,
                      std::string* original = nullptr) {
        const Cp437Text text = ToCp437Text(utf8);
        if (text.transliterated)
            out_.notes.push_back(std::string(what) +
                                 " spelled in Latin letters: " + ToUtf8(text.text));
        if (text.lost)
            out_.notes.push_back(std::string(what) +
                                 ": characters without a code page 437 form left out");
        if (original && (text.transliterated || text.lost)) {
            // As PGN can give it back: a tag's value holds no line break.
            std::string kept(utf8);
            std::replace_if(
                kept.begin(), kept.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
            *original = EscapedCp437(kept);
        }
        return text.text;
    }

    void SetField(std::size_t index, std::string_view what, const std::string& text) {
        const games::GameField& field = games::kGameFields[index];
        if (text.size() > field.capacity)
            out_.notes.push_back(std::string(what) + " cut to " + std::to_string(field.capacity) +
                                 " characters");
        field.set(out_.record, text);
    }

    // A head line, and after it the original of a text that code page 437
    // could not hold (the game file's "UTF-8:" line).
    void Head(std::string_view name, std::string value, const std::string& original = {}) {
        // Only an original that the reader will take for this value.
        const auto unescaped = UnescapedUtf8(original);
        const bool keep = !original.empty() && unescaped && ToCp437Text(*unescaped).text == value;
        out_.file.tags.emplace_back(std::string(name), std::move(value));
        if (keep) out_.file.tags.emplace_back(std::string(kOriginalTag), original);
    }

    // The first comment may hold what the record had and the tags cannot say.
    void ReadNotes() {
        moves_ = game_.moves;
        if (moves_.empty() || moves_.front().kind != PgnItem::Kind::Comment) return;
        std::string_view rest = moves_.front().text;
        auto peel = [&](std::string_view prefix) -> std::optional<std::string> {
            if (rest.substr(0, prefix.size()) != prefix) return std::nullopt;
            rest.remove_prefix(prefix.size());
            const std::size_t end = rest.find(kNoteSeparator);
            std::string value(rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view()
                                                 : rest.substr(end + kNoteSeparator.size());
            return value;
        };
        dateNote_ = peel(kDateNote);
        resultNote_ = peel(kResultNote);
        if (rest.empty())
            moves_.erase(moves_.begin());
        else
            moves_.front().text = std::string(rest);
    }

    // A name, the event or the opening. The game file's head keeps the
    // text, and an empty value as written, so that export gives it back;
    // an Opening of "?" too, which export would not write by itself.
    void TakeText(const TextTag& tag) {
        const std::string* raw = game_.Tag(tag.tag);
        std::string original;
        const std::string text = Trimmed(Cp437(tag.tag, Value(tag.tag), &original));
        SetField(tag.field, tag.tag, text);
        if (!text.empty())
            Head(tag.tag, text, original);
        else if (raw && (Trimmed(*raw).empty() || tag.tag == kOpeningTag.tag))
            Head(tag.tag, Trimmed(*raw));
    }

    void TakeDate() {
        std::string text;
        if (dateNote_) {
            text = Cp437("Date", *dateNote_);
        } else {
            const auto pgnDate = ReadPgnDate(Value("Date"));
            text = pgnDate ? GermanDateText(*pgnDate) : Cp437("Date", Value("Date"));
        }
        // Export gives a date the tag cannot say in a note of a comment.
        text = AsNote(text);
        SetField(1, "Date", text);
        if (!text.empty()) Head("Date", text);
    }

    // The tag's result where it says one, else the movetext's; where both
    // say one and they differ, the game file's moves keep theirs.
    void TakeResult() {
        const std::string tagResult = ResultField(Value("Result"));
        const std::string movesResult = ResultField(game_.result);
        const std::string result = tagResult.empty() ? movesResult : tagResult;
        movesResult_ = movesResult.empty() ? result : movesResult;
        if (movesResult_ != result)
            out_.notes.push_back("Result tag " + result + ", the moves end with " + movesResult_ +
                                 "; the record takes the tag, the game file keeps both");
        const std::string text = AsNote(resultNote_ ? Cp437("Result", *resultNote_) : result);
        SetField(2, "Result", text);
        if (!text.empty()) Head("Result", text);
    }

    // A DWZ rating, else an Elo rating in its place. A value that is no
    // rating of up to four digits stays out of the record: a DWZ tag's in
    // the game file's head, an Elo tag's among the other tags.
    void TakeRating(const RatingTag& tag) {
        // Judged as the game file would hold them, in code page 437.
        const std::string* rawDwz = game_.Tag(tag.dwz);
        const std::string dwz = rawDwz ? Trimmed(ToCp437Text(*rawDwz).text) : std::string();
        if (IsRating(dwz)) {
            SetField(tag.field, tag.dwz, dwz);
            return;
        }
        if (rawDwz) {
            Head(tag.dwz, dwz);
            if (!dwz.empty() && dwz != "?")
                out_.notes.push_back(std::string(tag.dwz) + " \"" + ToUtf8(dwz) + "\"" +
                                     " is no rating of up to four digits; the game file keeps it");
        }
        const std::string elo = Trimmed(ToCp437Text(Value(tag.elo)).text);
        if (IsRating(elo)) {
            SetField(tag.field, tag.elo, elo);
            out_.eloAsDwz = true;
        } else if (!elo.empty() && elo != "-") {
            out_.notes.push_back(std::string(tag.elo) + " \"" + ToUtf8(elo) + "\"" +
                                 " is no rating of up to four digits; the game file keeps it");
        }
    }

    // Every tag that the record does not hold, as written (a second tag of
    // a name among them), in ASCII order as export writes them.
    void TakeOtherTags() {
        struct Other {
            std::string name, value, original;
        };
        std::vector<Other> others;
        std::set<std::string, std::less<>> seen;
        for (const auto& tag : game_.tags) {
            const std::string& name = tag.first;
            const std::string& value = tag.second;
            const bool first = seen.insert(name).second;
            if (name == "SetUp" || (first && IsHeldByRecord(name))) continue;
            // A second tag of the record's that export is to find as such:
            // the head shows the first one, if only as unknown.
            if (IsHeldByRecord(name) && name != "WhiteDWZ" && name != "BlackDWZ" &&
                !FindTag(out_.file.tags, name) &&
                std::none_of(others.begin(), others.end(),
                             [&](const Other& o) { return o.name == name; }))
                others.push_back({name, "?", {}});
            if (value == "?" && (name == "Site" || name == "Round")) continue;
            Other other{name, {}, {}};
            other.value = Cp437(name, value, &other.original);
            others.push_back(std::move(other));
        }
        std::stable_sort(others.begin(), others.end(),
                         [](const Other& a, const Other& b) { return a.name < b.name; });
        for (Other& other : others)
            Head(other.name, std::move(other.value), other.original);
    }

    void Skip(int line, std::string reason) {
        out_.skip = PgnFault{line ? line : game_.line, std::move(reason)};
    }

    void TakeMoves() {
        if (const std::string variant = Value("Variant"); !IsStandardChess(variant)) {
            Skip(game_.line, "a game of " + variant + ": only standard chess is imported");
            return;
        }
        chess::Position start;
        if (const std::string* fen = game_.Tag("FEN"); fen && Value("SetUp") != "0") {
            std::string reason;
            int number = 1;
            auto position = chess::Position::ReadFen(*fen, reason, &number);
            if (!position) {
                Skip(game_.line, reason);
                return;
            }
            start = *position;
            out_.file.firstPly = PlyOf(number, start.WhiteToMove());
        }
        TreeTranslation german = SanTreeToGerman(moves_, start);
        if (german.fault) {
            Skip(german.fault->line, "move " + german.fault->move + ": " + german.fault->reason);
            return;
        }
        CommentsToCp437(german.moves);
        if (spelled_)
            out_.notes.emplace_back("comments spelled in Latin letters where they had to be");
        if (lost_)
            out_.notes.emplace_back("comments: characters without a code page 437 form left out");
        if (namer_ && !game_.Tag("Opening") && !game_.Tag("FEN"))
            out_.record.Opening = namer_(FirstMoves(german.moves));
        out_.file.moves = std::move(german.moves);
        const std::string fileResult = RecordResult(movesResult_);
        out_.file.result = fileResult.empty() ? "*" : fileResult;
    }

    // Comments in code page 437, all through the tree; one note for all. A
    // comment left without a word goes, as a game file would not keep it.
    void CommentsToCp437(PgnLine& line) {
        for (PgnItem& item : line) {
            if (item.kind == PgnItem::Kind::Comment) {
                Cp437Text text = ToCp437Text(item.text);
                spelled_ = spelled_ || text.transliterated;
                lost_ = lost_ || text.lost;
                item.text = std::move(text.text);
            }
            if (item.kind == PgnItem::Kind::Variation) CommentsToCp437(item.variation);
        }
        std::erase_if(line, [](const PgnItem& item) {
            return item.kind == PgnItem::Kind::Comment &&
                   item.text.find_first_not_of(' ') == std::string::npos;
        });
    }

    const PgnGame& game_;
    const OpeningNamer& namer_;
    ImportedGame out_;
    PgnLine moves_;
    std::optional<std::string> dateNote_, resultNote_;
    std::string movesResult_;
    bool spelled_ = false, lost_ = false;
};

} // namespace

ImportedGame RecordFromPgn(const PgnGame& game, const OpeningNamer& namer) {
    return GameImport(game, namer).Run();
}

} // namespace kalmora_db
