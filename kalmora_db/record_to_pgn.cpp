// A record and its game file to a PGN game, written part by part: the
// record's tags, the opening, the ratings, the game file's other tags, the
// moves, and one first comment for all that the tags cannot say.
#include <set>

#include "base/cp437.h"
#include "chess/position.h"
#include "games/game_fields.h"
#include "kalmora_db/german_date.h"
#include "kalmora_db/record_pgn.h"
#include "kalmora_db/record_tags.h"
#include "kalmora_db/result_text.h"
#include "kalmora_db/text_lines.h"
#include "pgn/move_translation.h"
#include "pgn/text_encoding.h"

namespace kalmora_db {
namespace {

using base::cp437::ToUtf8;

std::string CanonicalDate(std::string_view cp437) {
    const auto date = ReadGermanDate(cp437);
    return date ? GermanDateText(*date) : std::string();
}

// The lines of a code page 437 text in UTF-8, one blank between them; a
// DOS end-of-file mark ends the text.
std::string TextAsComment(std::string_view text) {
    text = text.substr(0, text.find('\x1A'));
    std::string out;
    for (const std::string_view line : TextLines(text)) {
        if (!out.empty() && !line.empty()) out += ' ';
        out += ToUtf8(line);
    }
    return out;
}

// A field's text for its tag: "?" when empty, unless the game file's head
// says the tag was empty; a field that the record had to cut or spell in
// Latin letters comes back whole from the head.
std::string Whole(std::string_view recordCp437, std::size_t capacity, const std::string* whole) {
    if (whole && recordCp437.empty() && whole->empty()) return {};
    if (whole) {
        // The head's text, its original letters too, as the record spells it.
        const std::string cp437 = ToCp437Text(*whole).text;
        if (!recordCp437.empty() && cp437 == recordCp437) return *whole;
        if (recordCp437.size() == capacity && cp437.size() > capacity &&
            cp437.compare(0, capacity, recordCp437) == 0)
            return *whole;
    }
    return recordCp437.empty() ? std::string("?") : ToUtf8(recordCp437);
}

class GameExport {
  public:
    GameExport(const games::TGameRecord& record, const std::optional<std::string_view>& gameText,
               const OpeningNamer& namer)
        : record_(record), gameText_(gameText), namer_(namer) {
        if (gameText) file_ = ReadGameFile(*gameText);
    }

    ExportedGame Run() {
        TagRecord();
        TagOpening();
        for (const RatingTag& tag : kRatingTags)
            TagRating(tag);
        if (!record_.GameFile.Empty()) Tag("GameFile", ToUtf8(record_.GameFile.View()));
        TagHead();
        Notes();
        Moves();
        FirstComment();
        return std::move(out_);
    }

  private:
    const TagList& HeadTags() const { return file_.tags; }

    void Tag(std::string_view name, std::string value) {
        out_.pgn.tags.emplace_back(std::string(name), std::move(value));
    }

    std::string FieldText(const TextTag& tag) const {
        const games::GameField& field = games::kGameFields[tag.field];
        return Whole(field.get(record_), field.capacity, FindTag(HeadTags(), tag.tag));
    }

    void TagRecord() {
        const auto date = ReadGermanDate(record_.Date.View());
        result_ = std::string(NormaliseResult(record_.Result.View()).value_or("*"));
        Tag("Event", FieldText(kNameTags[2]));
        Tag("Date", PgnDateText(date.value_or(Date{})));
        Tag("White", FieldText(kNameTags[0]));
        Tag("Black", FieldText(kNameTags[1]));
        Tag("Result", result_);
        out_.pgn.result = result_;
    }

    // Import names the opening from the moves when the game has no Opening
    // tag, and then shows none in the game file's head; an empty field
    // stays empty on the way back, where the moves would name it.
    void TagOpening() {
        const std::string* head = FindTag(HeadTags(), "Opening");
        const bool fromMoves = namer_ && !FindTag(HeadTags(), "FEN") && file_.fault.empty();
        const std::string named = fromMoves ? namer_(FirstMoves(file_.moves)) : std::string();
        if (!record_.Opening.Empty()) {
            const bool namedByMoves = fromMoves && !head && named == record_.Opening.View();
            if (!namedByMoves) Tag("Opening", FieldText(kOpeningTag));
        } else if (head && (head->empty() || *head == "?")) {
            Tag("Opening", *head);
        } else if (!named.empty()) {
            Tag("Opening", "");
        }
    }

    // The DWZ rating, unless it stands there for the Elo rating of the head.
    void TagRating(const RatingTag& tag) {
        const std::string_view rating = games::kGameFields[tag.field].get(record_);
        const std::string* elo = FindTag(HeadTags(), tag.elo);
        if (!rating.empty() && !(elo && Trimmed(*elo) == ToUtf8(rating)))
            Tag(tag.dwz, ToUtf8(rating));
    }

    // The head's tags that the record does not hold: all but the first of
    // each of the record's tags, and a DWZ tag the record could not take.
    void TagHead() {
        std::set<std::string, std::less<>> seen;
        for (const auto& [name, value] : HeadTags()) {
            const bool first = seen.insert(name).second;
            const bool keptRating = name == "WhiteDWZ" || name == "BlackDWZ";
            if (name == "SetUp" || (first && IsHeldByRecord(name) && !keptRating)) continue;
            Tag(name, value);
            if (name == "FEN" && first) Tag("SetUp", "1");
        }
    }

    // The date and result as the record has them where the tags cannot say
    // it, whole from the head where the record had to cut them.
    void Notes() {
        const std::string_view date = record_.Date.View();
        const std::string_view result = record_.Result.View();
        if (CanonicalDate(date) != date)
            first_.push_back(std::string(kDateNote) + FieldText({"Date", 1}));
        if (ResultField(result_) != result)
            first_.push_back(std::string(kResultNote) + FieldText({"Result", 2}));
    }

    bool StartPosition(chess::Position& start) {
        const std::string* fen = FindTag(HeadTags(), "FEN");
        if (!fen) return true;
        std::string reason;
        int number = 1;
        auto position = chess::Position::ReadFen(*fen, reason, &number);
        if (!position) {
            Warn(1, reason);
            return false;
        }
        start = *position;
        out_.pgn.firstPly = PlyOf(number, start.WhiteToMove());
        return true;
    }

    void Warn(int line, const std::string& what) {
        out_.warnings.push_back(std::to_string(line) + ": " + what +
                                "; the text goes into a comment");
    }

    // The moves from the game file when they play; otherwise its text.
    void Moves() {
        chess::Position start;
        if (!StartPosition(start)) {
            first_.push_back(TextAsComment(*gameText_));
            return;
        }
        if (!file_.HasMoves()) {
            if (!file_.fault.empty()) Warn(file_.faultLine, file_.fault);
            if (gameText_ && !file_.before.empty()) first_.push_back(file_.before);
            return;
        }
        TreeTranslation san = GermanTreeToSan(file_.moves, start);
        if (san.fault) {
            Warn(san.fault->line, "move " + san.fault->move + ": " + san.fault->reason);
            first_.push_back(TextAsComment(*gameText_));
            return;
        }
        PgnOut& pgn = out_.pgn;
        pgn.moves = std::move(san.moves);
        // Moves that end with another result than the record's keep theirs.
        const std::string_view ending =
            NormaliseResult(base::cp437::FromUtf8(file_.result)).value_or("*");
        if (!ResultField(ending).empty()) pgn.result = std::string(ending);
        if (!file_.before.empty()) first_.push_back(file_.before);
        if (!file_.after.empty()) pgn.moves.push_back(CommentItem(file_.after));
    }

    void FirstComment() {
        std::string comment;
        for (const std::string& part : first_) {
            if (part.empty()) continue;
            if (!comment.empty()) comment += kNoteSeparator;
            comment += part;
        }
        if (!comment.empty())
            out_.pgn.moves.insert(out_.pgn.moves.begin(), CommentItem(std::move(comment)));
    }

    const games::TGameRecord& record_;
    const std::optional<std::string_view>& gameText_;
    const OpeningNamer& namer_;
    GameFileRead file_;
    ExportedGame out_;
    std::string result_;
    std::vector<std::string> first_; // the parts of the first comment
};

} // namespace

ExportedGame RecordToPgn(const games::TGameRecord& record,
                         const std::optional<std::string_view>& gameText,
                         const OpeningNamer& namer) {
    return GameExport(record, gameText, namer).Run();
}

} // namespace kalmora_db
