#include "kalmora_db/record_pgn.h"

#include <algorithm>
#include <set>

#include "base/cp437.h"
#include "chess/position.h"
#include "games/game_fields.h"
#include "kalmora_db/german_date.h"
#include "kalmora_db/move_translation.h"
#include "kalmora_db/result_text.h"
#include "kalmora_db/text_encoding.h"
#include "kalmora_db/text_lines.h"

namespace kalmora_db {
namespace {

using base::cp437::ToUtf8;

constexpr std::string_view kDateNote = "Datum: ";
constexpr std::string_view kResultNote = "Ausgang: ";
constexpr std::string_view kNoteSeparator = " | ";

// Tags that the record holds, and SetUp, which follows from FEN.
const std::set<std::string, std::less<>> kHeldByRecord = {
    "Event", "Date",     "Result",   "Opening",  "White",
    "Black", "WhiteDWZ", "BlackDWZ", "GameFile", "SetUp"};

std::string OrUnknown(std::string_view cp437) {
    return cp437.empty() ? std::string("?") : ToUtf8(cp437);
}

std::string CanonicalDate(std::string_view cp437) {
    const auto date = ReadGermanDate(cp437);
    return date ? GermanDateText(*date) : std::string();
}

// The record's result for a PGN result: the same text, none for "*".
std::string ResultField(std::string_view pgnResult) {
    return pgnResult == "1-0" || pgnResult == "0-1" || pgnResult == "1/2-1/2"
               ? std::string(pgnResult)
               : std::string();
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

const std::string* Find(const TagList& tags, std::string_view name) {
    for (const auto& [n, v] : tags)
        if (n == name) return &v;
    return nullptr;
}

// A field that the record had to cut comes back whole from the game file.
std::string Whole(std::string_view recordCp437, std::size_t capacity, const std::string* whole) {
    if (whole && recordCp437.size() == capacity) {
        const std::string cp437 = base::cp437::FromUtf8(*whole);
        if (cp437.size() > capacity && cp437.compare(0, capacity, recordCp437) == 0) return *whole;
    }
    return OrUnknown(recordCp437);
}

void SetRating(PgnOut& pgn, std::string_view rating, std::string_view dwz, std::string_view elo,
               const TagList& head) {
    const std::string* fromElo = Find(head, elo);
    if (!rating.empty() && !(fromElo && *fromElo == ToUtf8(rating)))
        pgn.tags.emplace_back(std::string(dwz), ToUtf8(rating));
}

// The first eight moves of the main line as the move input takes them:
// without check and mate marks.
std::vector<std::string> FirstMoves(const PgnLine& german) {
    std::vector<std::string> moves;
    for (std::string move : MainLineMoves(german)) {
        if (moves.size() == 8) break;
        while (!move.empty() && (move.back() == '+' || move.back() == '#'))
            move.pop_back();
        moves.push_back(std::move(move));
    }
    return moves;
}

} // namespace

ExportedGame RecordToPgn(const games::TGameRecord& record,
                         const std::optional<std::string_view>& gameText,
                         const OpeningNamer& namer) {
    ExportedGame out;
    PgnOut& pgn = out.pgn;
    GameFileRead file;
    if (gameText) file = ReadGameFile(*gameText);
    const TagList& head = file.tags;

    const std::string_view date = record.Date.View();
    const auto germanDate = ReadGermanDate(date);
    const std::string_view result = record.Result.View();
    const std::string normalResult(NormaliseResult(result).value_or("*"));

    pgn.tags = {
        {"Event", Whole(record.Event.View(), games::kGameTextLength, Find(head, "Event"))},
        {"Date", PgnDateText(germanDate.value_or(Date{}))},
        {"White", Whole(record.WhiteName.View(), games::kGameTextLength, Find(head, "White"))},
        {"Black", Whole(record.BlackName.View(), games::kGameTextLength, Find(head, "Black"))},
        {"Result", normalResult}};
    // Import names the opening from the moves when the game has no Opening
    // tag, and then shows none in the game file's head.
    const bool namedByMoves = namer && !head.empty() && !Find(head, "Opening") &&
                              !Find(head, "FEN") && file.fault.empty() &&
                              namer(FirstMoves(file.moves)) == record.Opening.View();
    if (!record.Opening.Empty() && !namedByMoves)
        pgn.tags.emplace_back(
            "Opening", Whole(record.Opening.View(), games::kGameTextLength, Find(head, "Opening")));
    // An empty field stays empty on the way back, where the moves would name it.
    if (record.Opening.Empty() && namer && !Find(head, "FEN") && file.fault.empty() &&
        !namer(FirstMoves(file.moves)).empty())
        pgn.tags.emplace_back("Opening", "");
    SetRating(pgn, record.WhiteRating.View(), "WhiteDWZ", "WhiteElo", head);
    SetRating(pgn, record.BlackRating.View(), "BlackDWZ", "BlackElo", head);
    if (!record.GameFile.Empty()) pgn.tags.emplace_back("GameFile", ToUtf8(record.GameFile.View()));
    for (const auto& tag : head) {
        const std::string& name = tag.first;
        if (kHeldByRecord.contains(name) ||
            std::find(std::begin(kRecordTags), std::end(kRecordTags), name) !=
                std::end(kRecordTags))
            continue;
        if (std::any_of(pgn.tags.begin(), pgn.tags.end(),
                        [&](const auto& t) { return t.first == name; }))
            continue;
        pgn.tags.push_back(tag);
        if (name == "FEN") pgn.tags.emplace_back("SetUp", "1");
    }
    pgn.result = normalResult;

    // One first comment for all that the tags cannot say.
    std::vector<std::string> first;
    if (CanonicalDate(date) != date) first.push_back(std::string(kDateNote) + ToUtf8(date));
    if (ResultField(normalResult) != result)
        first.push_back(std::string(kResultNote) + ToUtf8(result));

    chess::Position start;
    bool playable = true;
    if (const std::string* fen = Find(head, "FEN")) {
        std::string reason;
        int number = 1;
        if (auto position = chess::Position::ReadFen(*fen, reason, &number)) {
            start = *position;
            pgn.firstPly = PlyOf(number, start.WhiteToMove());
        } else {
            out.warnings.push_back("1: " + reason + "; the text goes into a comment");
            playable = false;
        }
    }
    std::string text;
    if (!playable) {
        text = TextAsComment(*gameText);
    } else if (file.HasMoves()) {
        TreeTranslation san = GermanTreeToSan(file.moves, start);
        if (!san.fault) {
            pgn.moves = std::move(san.moves);
            // Moves that end with another result than the record's keep theirs.
            const std::string_view ending =
                NormaliseResult(base::cp437::FromUtf8(file.result)).value_or("*");
            if (!ResultField(ending).empty()) pgn.result = std::string(ending);
            if (!file.before.empty()) first.push_back(file.before);
            if (!file.after.empty()) pgn.moves.push_back(CommentItem(file.after));
        } else {
            out.warnings.push_back(std::to_string(san.fault->line) + ": move " + san.fault->move +
                                   ": " + san.fault->reason + "; the text goes into a comment");
            text = TextAsComment(*gameText);
        }
    } else if (gameText) {
        if (!file.fault.empty())
            out.warnings.push_back(std::to_string(file.faultLine) + ": " + file.fault +
                                   "; the text goes into a comment");
        text = file.before;
    }
    if (!text.empty()) first.push_back(text);
    if (!first.empty()) {
        std::string comment;
        for (const std::string& part : first)
            comment += (comment.empty() ? "" : std::string(kNoteSeparator)) + part;
        pgn.moves.insert(pgn.moves.begin(), CommentItem(std::move(comment)));
    }
    return out;
}

ImportedGame RecordFromPgn(const PgnGame& game, const OpeningNamer& namer) {
    ImportedGame out;
    auto tag = [&](std::string_view name) -> std::string {
        const std::string* value = game.Tag(name);
        return value && *value != "?" ? *value : std::string();
    };
    auto skip = [&](int line, std::string reason) {
        out.skip = PgnFault{line ? line : game.line, std::move(reason)};
        return std::move(out);
    };
    // Code page 437 of a tag's text, and what the way there changed.
    auto cp437 = [&](std::string_view what, std::string_view utf8) {
        const Cp437Text text = ToCp437Text(utf8);
        if (text.transliterated)
            out.notes.push_back(std::string(what) +
                                " spelled in Latin letters: " + ToUtf8(text.text));
        if (text.lost)
            out.notes.push_back(std::string(what) +
                                ": characters without a code page 437 form left out");
        return text.text;
    };
    GameFileOut& file = out.file;
    auto set = [&](std::size_t fieldIndex, std::string_view what, std::string_view pgnTag,
                   const std::string& text) {
        const games::GameField& field = games::kGameFields[fieldIndex];
        if (text.size() > field.capacity)
            out.notes.push_back(std::string(what) + " cut to " + std::to_string(field.capacity) +
                                " characters");
        field.set(out.record, text);
        if (!pgnTag.empty()) file.tags.emplace_back(std::string(pgnTag), text);
    };

    // The first comment may hold what the record had and the tags cannot say.
    PgnLine moves = game.moves;
    std::optional<std::string> dateNote, resultNote;
    if (!moves.empty() && moves.front().kind == PgnItem::Kind::Comment) {
        std::string_view rest = moves.front().text;
        auto peel = [&](std::string_view prefix) -> std::optional<std::string> {
            if (rest.substr(0, prefix.size()) != prefix) return std::nullopt;
            rest.remove_prefix(prefix.size());
            const std::size_t end = rest.find(kNoteSeparator);
            std::string value(rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view()
                                                 : rest.substr(end + kNoteSeparator.size());
            return value;
        };
        dateNote = peel(kDateNote);
        resultNote = peel(kResultNote);
        if (rest.empty())
            moves.erase(moves.begin());
        else
            moves.front().text = std::string(rest);
    }

    set(4, "White", "White", cp437("White", tag("White")));
    set(6, "Black", "Black", cp437("Black", tag("Black")));
    set(0, "Event", "Event", cp437("Event", tag("Event")));
    if (dateNote) {
        set(1, "Date", "Date", cp437("Date", *dateNote));
    } else {
        const std::string text = tag("Date");
        const auto pgnDate = ReadPgnDate(text);
        set(1, "Date", "Date", pgnDate ? GermanDateText(*pgnDate) : cp437("Date", text));
    }
    // The tag's result where it says one, else the movetext's; where both
    // say one and they differ, the game file's moves keep theirs.
    const std::string* resultTag = game.Tag("Result");
    const std::string tagResult = resultTag ? ResultField(*resultTag) : std::string();
    const std::string pgnResult = tagResult.empty() ? ResultField(game.result) : tagResult;
    const std::string movesResult =
        ResultField(game.result).empty() ? pgnResult : ResultField(game.result);
    if (movesResult != pgnResult)
        out.notes.push_back("Result tag " + pgnResult + ", the moves end with " + movesResult +
                            "; the record takes the tag, the game file keeps both");
    set(2, "Result", "Result", resultNote ? cp437("Result", *resultNote) : pgnResult);
    set(3, "Opening", "Opening", cp437("Opening", tag("Opening")));

    // An Elo rating stands in for a missing DWZ.
    auto rating = [&](std::size_t fieldIndex, std::string_view dwz, std::string_view elo) {
        std::string value = tag(dwz);
        if (value.empty() && !tag(elo).empty()) {
            value = tag(elo);
            out.eloAsDwz = true;
        }
        set(fieldIndex, dwz, "", cp437(dwz, value));
    };
    rating(5, "WhiteDWZ", "WhiteElo");
    rating(7, "BlackDWZ", "BlackElo");
    const Cp437Text gameFile = ToCp437Text(tag("GameFile"));
    if (!gameFile.lost && !gameFile.transliterated) out.gameFile = gameFile.text;

    // The other tags in ASCII order, as export writes them.
    const std::size_t others = file.tags.size();
    for (const auto& [name, value] : game.tags) {
        if (kHeldByRecord.contains(name) || value.empty()) continue;
        if (value == "?" && (name == "Site" || name == "Round")) continue;
        file.tags.emplace_back(name, cp437(name, value));
    }
    std::stable_sort(file.tags.begin() + static_cast<std::ptrdiff_t>(others), file.tags.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    chess::Position start;
    if (const std::string* fen = game.Tag("FEN"); fen && tag("SetUp") != "0") {
        std::string reason;
        int number = 1;
        auto position = chess::Position::ReadFen(*fen, reason, &number);
        if (!position) return skip(game.line, reason);
        start = *position;
        file.firstPly = PlyOf(number, start.WhiteToMove());
    }
    TreeTranslation german = SanTreeToGerman(moves, start);
    if (german.fault)
        return skip(german.fault->line, "move " + german.fault->move + ": " + german.fault->reason);
    // Comments in code page 437, all through the tree; one note for all.
    bool spelled = false, lost = false;
    auto toCp437 = [&](auto& self, PgnLine& line) -> void {
        for (PgnItem& item : line) {
            if (item.kind == PgnItem::Kind::Comment) {
                Cp437Text text = ToCp437Text(item.text);
                spelled = spelled || text.transliterated;
                lost = lost || text.lost;
                item.text = std::move(text.text);
            }
            if (item.kind == PgnItem::Kind::Variation) self(self, item.variation);
        }
    };
    toCp437(toCp437, german.moves);
    if (spelled) out.notes.emplace_back("comments spelled in Latin letters where they had to be");
    if (lost) out.notes.emplace_back("comments: characters without a code page 437 form left out");
    if (namer && !game.Tag("Opening") && !game.Tag("FEN"))
        out.record.Opening = namer(FirstMoves(german.moves));
    file.moves = std::move(german.moves);
    const std::string fileResult = RecordResult(movesResult);
    file.result = fileResult.empty() ? "*" : fileResult;
    return out;
}

} // namespace kalmora_db
