#include "kalmora_db/stats_command.h"

#include <cerrno>
#include <cstring>
#include <sstream>
#include <vector>

#include "base/cp437.h"
#include "files/file_descriptor.h"
#include "games/game_list.h"
#include "games/game_record.h"
#include "kalmora_db/commands.h"
#include "kalmora_db/error_line.h"
#include "kalmora_db/file_access.h"
#include "kalmora_db/game_file.h"
#include "kalmora_db/german_date.h"
#include "kalmora_db/opening_eco.h"
#include "kalmora_db/opening_name.h"
#include "kalmora_db/opening_stats.h"
#include "kalmora_db/text_for_opening.h"

namespace kalmora_db {
namespace {

using base::cp437::ToUtf8;

constexpr char kUnknown = '?';

// What a record's game file tells: the opening its first moves name and its
// ECO tag. Read only when the record itself does not say enough.
struct GameFileFacts {
    bool read = false;
    std::string opening; // code page 437
    std::string eco;
};

class StatsRun {
  public:
    StatsRun(const StatsRequest& request, std::ostream& err) : request_(request), err_(err) {}

    // `number` counts the records of the file from 1.
    void Take(const games::TGameRecord& record, std::size_t number) {
        CountedGame game;
        if (request_.player) {
            if (record.WhiteName.View() == *request_.player) {
                game.outcome = OutcomeForWhite(record.Result.View());
                game.opponentRating = RatingOf(record.BlackRating.View());
            } else if (record.BlackName.View() == *request_.player) {
                game.outcome = Reversed(OutcomeForWhite(record.Result.View()));
                game.opponentRating = RatingOf(record.WhiteRating.View());
            } else {
                return; // a game the player did not play
            }
        } else {
            game.outcome = OutcomeForWhite(record.Result.View());
            game.opponentRating = RatingOf(record.BlackRating.View());
        }
        GameFileFacts facts;
        std::string opening = record.Opening.Str();
        if (opening.empty()) opening = Facts(record, number, facts).opening;
        std::string text(TextForOpening(opening));
        if (text.empty() && !record.GameFile.Empty())
            text = TextForOpening(Facts(record, number, facts).opening);
        game.text = std::move(text);
        game.key = Key(record, number, opening, facts);
        if (game.key.empty()) game.key.push_back(kUnknown); // not = "?": GCC 12 warns falsely
        tally_.Add(game);
    }

    bool Failed() const { return failed_; }
    void Fail() { failed_ = true; }
    StatsTable Table() const { return tally_.Table(request_.minGames); }

  private:
    std::string Key(const games::TGameRecord& record, std::size_t number,
                    const std::string& opening, GameFileFacts& facts) {
        switch (request_.by) {
        case StatsKey::Opening:
            return opening;
        case StatsKey::Eco:
            if (!Facts(record, number, facts).eco.empty()) return facts.eco;
            if (const std::string_view eco = EcoOf(opening); !eco.empty()) return std::string(eco);
            return std::string(EcoOf(facts.opening));
        case StatsKey::Year: {
            auto date = ReadGermanDate(record.Date.View());
            if (!date) date = ReadPgnDate(record.Date.View());
            return date && date->year > 0 ? std::to_string(date->year) : std::string();
        }
        }
        return {};
    }

    const GameFileFacts& Facts(const games::TGameRecord& record, std::size_t number,
                               GameFileFacts& facts) {
        if (facts.read || record.GameFile.Empty()) return facts;
        facts.read = true;
        const std::string where =
            request_.database + ": record " + std::to_string(number) + ": game file ";
        const auto path = FindGameFile(request_.gamesDir, record.GameFile.View());
        if (!path) {
            Error(err_) << where << ToUtf8(record.GameFile.View()) << " not found in "
                        << request_.gamesDir.string() << "\n";
            failed_ = true;
            return facts;
        }
        std::string reason;
        const auto text = ReadWholeFile(*path, reason);
        if (!text) {
            Error(err_) << path->string() << ": " << reason << "\n";
            failed_ = true;
            return facts;
        }
        const GameFileRead file = ReadGameFile(*text);
        if (file.HasMoves()) facts.opening = OpeningFromMoves(MainLineMoves(file.moves));
        for (const auto& [tag, value] : file.tags)
            if (tag == "ECO") facts.eco = base::cp437::FromUtf8(value);
        return facts;
    }

    const StatsRequest& request_;
    std::ostream& err_;
    OpeningTally tally_;
    bool failed_ = false;
};

// Every whole record of the file into `run`, numbered by position; a piece
// at the end too short for a record is named and left out.
bool ReadRecords(const StatsRequest& request, StatsRun& run, std::ostream& err) {
    int failure = 0;
    const files::FileDescriptor fd = files::OpenRegularFile(request.database, &failure);
    if (!fd.Valid()) {
        Error(err) << request.database << ": " << files::ErrorText(failure) << "\n";
        return false;
    }
    constexpr std::size_t kPiece = games::kGameRecordSize * 64;
    std::vector<std::uint8_t> buffer(kPiece);
    std::size_t held = 0;
    std::size_t records = 0;
    for (;;) {
        const auto n = files::ReadSome(fd.Get(), std::span(buffer).subspan(held));
        if (!n) {
            Error(err) << request.database << ": " << std::strerror(errno) << "\n";
            return false;
        }
        held += *n;
        const bool atEnd = *n == 0;
        std::size_t used = 0;
        for (; held - used >= games::kGameRecordSize; used += games::kGameRecordSize) {
            run.Take(games::DecodeGameRecord(
                         std::span(buffer).subspan(used).first<games::kGameRecordSize>()),
                     ++records);
        }
        std::memmove(buffer.data(), buffer.data() + used, held - used);
        held -= used;
        if (atEnd) break;
    }
    if (held > 0) {
        Error(err) << request.database << ": byte " << records * games::kGameRecordSize
                   << ": the last " << held << " bytes are no whole record; left out\n";
        run.Fail();
    }
    if (records > games::kMaxGames) {
        Error(err) << request.database << ": more than " << games::kMaxGames
                   << " records; Kalmora does not load this file\n";
        run.Fail();
    }
    return true;
}

std::string KeyTitle(StatsKey by) {
    switch (by) {
    case StatsKey::Opening:
        return "Opening";
    case StatsKey::Eco:
        return "ECO";
    case StatsKey::Year:
        return "Year";
    }
    return {};
}

} // namespace

int WriteOpeningStats(const StatsRequest& request, std::ostream& out, std::ostream& err) {
    StatsRun run(request, err);
    if (!ReadRecords(request, run, err)) return kBadData;
    StatsLayout layout;
    layout.format = request.format;
    layout.keyTitle = KeyTitle(request.by);
    layout.player = request.player;
    std::ostringstream table;
    WriteStats(run.Table(), layout, table);
    const EncodedText encoded = Encoded(table.str(), request.encoding);
    if (!encoded.misfit.empty())
        Error(err) << request.database << ": " << encoded.misfit
                   << " has no ISO 8859-1 form; the table is written in UTF-8\n";
    out << encoded.bytes;
    return run.Failed() ? kBadData : kSuccess;
}

} // namespace kalmora_db
