#include "kalmora_db/record_pgn.h"

#include "base/cp437.h"
#include "games/game_fields.h"
#include "kalmora_db/game_text.h"
#include "kalmora_db/german_date.h"
#include "kalmora_db/move_translation.h"
#include "kalmora_db/result_text.h"

namespace kalmora_db {
namespace {

using base::cp437::ToUtf8;

constexpr std::string_view kDateNote = "Datum: ";
constexpr std::string_view kResultNote = "Ausgang: ";

std::string OrUnknown(std::string_view cp437) {
    return cp437.empty() ? std::string("?") : ToUtf8(cp437);
}

std::string CanonicalDate(std::string_view cp437) {
    const auto date = ReadGermanDate(cp437);
    return date ? GermanDateText(*date) : std::string();
}

// The lines of a code page 437 text in UTF-8, one blank between them; a
// DOS end-of-file mark ends the text.
std::string TextAsComment(std::string_view text) {
    text = text.substr(0, text.find('\x1A'));
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!out.empty()) out += ' ';
        out += ToUtf8(line);
        start = end + 1;
    }
    return out;
}

} // namespace

std::string ToCp437(std::string_view utf8, bool& lost) {
    std::string out = base::cp437::FromUtf8(utf8);
    lost = ToUtf8(out) != utf8;
    return out;
}

ExportedGame RecordToPgn(const games::TGameRecord& record,
                         const std::optional<std::string_view>& game_text) {
    ExportedGame out;
    PgnOut& pgn = out.pgn;
    const std::string_view date = record.Date.View();
    const auto german_date = ReadGermanDate(date);
    const std::string_view result = record.Result.View();
    const std::string normal_result(NormaliseResult(result).value_or("*"));

    pgn.tags = {{"Event", OrUnknown(record.Event.View())},
                {"Site", "?"},
                {"Date", PgnDateText(german_date.value_or(Date{}))},
                {"Round", "?"},
                {"White", OrUnknown(record.WhiteName.View())},
                {"Black", OrUnknown(record.BlackName.View())},
                {"Result", normal_result}};
    if (!record.Opening.Empty()) pgn.tags.emplace_back("Opening", ToUtf8(record.Opening.View()));
    if (!record.WhiteRating.Empty())
        pgn.tags.emplace_back("WhiteDWZ", ToUtf8(record.WhiteRating.View()));
    if (!record.BlackRating.Empty())
        pgn.tags.emplace_back("BlackDWZ", ToUtf8(record.BlackRating.View()));
    if (!record.GameFile.Empty()) pgn.tags.emplace_back("GameFile", ToUtf8(record.GameFile.View()));

    if (CanonicalDate(date) != date) pgn.comments.push_back(std::string(kDateNote) + ToUtf8(date));
    if (RecordResult(normal_result) != result)
        pgn.comments.push_back(std::string(kResultNote) + ToUtf8(result));
    pgn.result = normal_result;

    if (!game_text) return out;
    const GameMoves moves = FindGameMoves(*game_text);
    if (moves.found) {
        Translation san = GermanToSan(moves.moves);
        if (!san.fault) {
            pgn.san = std::move(san.moves);
            return out;
        }
        out.warnings.push_back(std::to_string(san.fault->line) + ": move " +
                               ToUtf8(san.fault->move) + ": " + san.fault->reason +
                               "; the text goes into a comment");
    }
    pgn.comments.push_back(TextAsComment(*game_text));
    return out;
}

ImportedGame RecordFromPgn(const PgnGame& game) {
    ImportedGame out;
    auto tag = [&](std::string_view name) -> std::string {
        const std::string* value = game.Tag(name);
        return value && *value != "?" ? *value : std::string();
    };
    auto note = [&](std::string_view prefix) -> std::optional<std::string> {
        for (const std::string& c : game.leading_comments)
            if (c.compare(0, prefix.size(), prefix) == 0) return c.substr(prefix.size());
        return std::nullopt;
    };
    // Sets a field of the record from UTF-8 text and says what was lost.
    auto set = [&](std::size_t field_index, std::string_view what, std::string_view utf8) {
        const games::GameField& field = games::kGameFields[field_index];
        bool lost = false;
        const std::string text = ToCp437(utf8, lost);
        if (lost)
            out.cut_notes.push_back(std::string(what) +
                                    ": characters without a code page 437 form left out");
        if (text.size() > field.capacity)
            out.cut_notes.push_back(std::string(what) + " cut to " +
                                    std::to_string(field.capacity) + " characters");
        field.set(out.record, text);
    };

    const std::string event = tag("Event");
    set(0, "Event", event.empty() ? tag("Site") : event);

    if (const auto date = note(kDateNote)) {
        set(1, "Date", *date);
    } else {
        const std::string text = tag("Date");
        if (const auto pgn_date = ReadPgnDate(text))
            set(1, "Date", GermanDateText(*pgn_date));
        else
            set(1, "Date", text);
    }

    if (const auto written = note(kResultNote)) {
        set(2, "Result", *written);
    } else {
        const std::string* result = game.Tag("Result");
        set(2, "Result", ToUtf8(RecordResult(result ? *result : game.result)));
    }

    const std::string opening = tag("Opening");
    set(3, "Opening", opening.empty() ? tag("ECO") : opening);
    set(4, "White", tag("White"));
    set(5, "WhiteDWZ", tag("WhiteDWZ"));
    set(6, "Black", tag("Black"));
    set(7, "BlackDWZ", tag("BlackDWZ"));
    bool lost = false;
    out.game_file = ToCp437(tag("GameFile"), lost);
    if (lost) out.game_file.clear();
    for (const std::string& c : game.leading_comments) {
        if (c.empty() || c.compare(0, kDateNote.size(), kDateNote) == 0 ||
            c.compare(0, kResultNote.size(), kResultNote) == 0)
            continue;
        out.notes.push_back(ToCp437(c, lost));
    }
    return out;
}

} // namespace kalmora_db
