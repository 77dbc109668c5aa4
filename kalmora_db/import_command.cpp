#include "kalmora_db/import_command.h"

#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include <vector>

#include "base/cp437.h"
#include "files/file_descriptor.h"
#include "files/safe_file.h"
#include "games/database_file.h"
#include "games/game_list.h"
#include "kalmora_db/commands.h"
#include "kalmora_db/error_line.h"
#include "kalmora_db/file_access.h"
#include "kalmora_db/game_file.h"
#include "kalmora_db/game_file_name.h"
#include "kalmora_db/german_date.h"
#include "kalmora_db/opening_name.h"
#include "kalmora_db/pgn_reader.h"
#include "kalmora_db/progress.h"
#include "kalmora_db/record_pgn.h"

namespace kalmora_db {
namespace {

namespace fs = std::filesystem;
using base::cp437::ToUtf8;

// A GameFile tag that names a plain file may name the game's file again.
bool PlainFileName(std::string_view name) {
    return IsPlainFileName(name) && name.size() <= kMaxGameFileName && name.front() != '.' &&
           name.find('\\') == std::string_view::npos;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// The folder that must be there for a file to be written into it.
std::optional<std::string> MissingFolder(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(folder.empty() ? fs::path(".") : folder, ec)) return std::nullopt;
    return (folder.empty() ? fs::path(".") : folder).string();
}

// The game files written so far, by name in one folder; removed again
// unless the import commits.
class WrittenFiles {
  public:
    explicit WrittenFiles(fs::path folder) : folder_(std::move(folder)) {}
    WrittenFiles(const WrittenFiles&) = delete;
    WrittenFiles& operator=(const WrittenFiles&) = delete;
    ~WrittenFiles() {
        if (committed_) return;
        std::error_code ec;
        for (const std::string& name : names_)
            fs::remove(folder_ / name, ec);
    }
    void Add(std::string name) { names_.push_back(std::move(name)); }
    std::size_t Count() const { return names_.size(); }
    void Commit() { committed_ = true; }

  private:
    fs::path folder_;
    std::vector<std::string> names_;
    bool committed_ = false;
};

class Importer {
  public:
    Importer(const ImportRequest& request, std::ostream& err)
        : request_(request), err_(err), namer_([this](const std::string& name) {
              return chosen_.contains(name) || Exists(request_.gamesDir / name);
          }),
          written_(request.gamesDir) {
        // Reserved, not touched: memory is taken as records come, without
        // the copies of a growing vector. The records are kept as the
        // file's bytes, which is all the import needs of them.
        records_.reserve(games::kMaxGames * games::kGameRecordSize);
    }

    // Converts one game and writes its game file; false when it is skipped.
    // A failed write of a game file ends the import (`fatal_`).
    void Take(const PgnGameRead& read, std::size_t number) {
        const std::string where = request_.pgn + ":" + std::to_string(read.game.line) + ": game " +
                                  std::to_string(number);
        if (read.fault) {
            Skip(request_.pgn + ":" + std::to_string(read.fault->line) + ": game " +
                     std::to_string(number),
                 read.fault->message);
            return;
        }
        ImportedGame imported = RecordFromPgn(read.game, OpeningFromMoves);
        if (imported.skip) {
            Skip(request_.pgn + ":" + std::to_string(imported.skip->line) + ": game " +
                     std::to_string(number),
                 imported.skip->message);
            return;
        }
        for (const std::string& note : imported.notes)
            Error(err_) << where << ": " << note << "\n";
        if (imported.eloAsDwz) ++eloAsDwz_;
        games::TGameRecord& record = imported.record;
        if (NeedsGameFile(imported.file)) {
            const std::string name = NameFor(imported, read.game);
            if (name.empty()) {
                Error(err_) << where << ": no free name for its game file in "
                            << request_.gamesDir.string() << "\n";
                fatal_ = true;
                return;
            }
            const fs::path path = request_.gamesDir / ToUtf8(name);
            std::string reason;
            if (!WriteNewFile(path, WriteGameFile(imported.file), reason)) {
                Error(err_) << path.string() << ": " << reason << "\n";
                fatal_ = true;
                return;
            }
            written_.Add(ToUtf8(name));
            record.GameFile = name;
        }
        record.Number = static_cast<std::int16_t>(Count() + 1);
        const auto image = games::EncodeGameRecord(record);
        records_.insert(records_.end(), image.begin(), image.end());
    }

    bool Fatal() const { return fatal_; }
    std::size_t Skipped() const { return skipped_; }
    std::size_t EloAsDwz() const { return eloAsDwz_; }
    std::size_t Count() const { return records_.size() / games::kGameRecordSize; }
    const std::vector<std::uint8_t>& Bytes() const { return records_; }
    WrittenFiles& Files() { return written_; }

  private:
    static bool NeedsGameFile(const GameFileOut& file) {
        if (!file.moves.empty()) return true;
        return std::any_of(file.tags.begin(), file.tags.end(), [](const auto& t) {
            return std::find(std::begin(kRecordTags), std::end(kRecordTags), t.first) ==
                   std::end(kRecordTags);
        });
    }

    std::string NameFor(const ImportedGame& imported, const PgnGame& game) {
        std::string name = imported.gameFile;
        if (!PlainFileName(name) || chosen_.contains(ToUtf8(name)) ||
            Exists(request_.gamesDir / ToUtf8(name))) {
            const std::string* date = game.Tag("Date");
            const auto pgnDate = date ? ReadPgnDate(*date) : std::nullopt;
            name = namer_.Name(imported.record.WhiteName.View(), imported.record.BlackName.View(),
                               pgnDate ? pgnDate->year : 0);
        }
        if (!name.empty()) chosen_.insert(ToUtf8(name));
        return name;
    }

    void Skip(const std::string& where, const std::string& reason) {
        Error(err_) << where << ": " << reason << "; skipped\n";
        ++skipped_;
    }

    const ImportRequest& request_;
    std::ostream& err_;
    std::unordered_set<std::string> chosen_;
    GameFileNamer namer_;
    WrittenFiles written_;
    std::vector<std::uint8_t> records_; // the database file's bytes
    std::size_t skipped_ = 0;
    std::size_t eloAsDwz_ = 0;
    bool fatal_ = false;
};

// The input's descriptor: the standard input for "-".
files::FileDescriptor OpenInput(const std::string& name, std::string& reason) {
    if (name == "-") return files::FileDescriptor(::dup(STDIN_FILENO));
    int failure = 0;
    files::FileDescriptor fd = files::OpenRegularFile(name, &failure);
    if (!fd.Valid()) reason = files::ErrorText(failure);
    return fd;
}

} // namespace

int ImportPgn(const ImportRequest& request, std::ostream& out, std::ostream& err) {
    const fs::path database(request.database);
    for (const fs::path& folder : {database.parent_path(), request.gamesDir})
        if (const auto missing = MissingFolder(folder)) {
            Error(err) << *missing << ": no such folder\n";
            return kBadData;
        }
    std::string reason;
    const files::FileDescriptor fd = OpenInput(request.pgn, reason);
    if (!fd.Valid()) {
        Error(err) << request.pgn << ": " << reason << "\n";
        return kBadData;
    }
    struct stat info {};
    const double size = ::fstat(fd.Get(), &info) == 0 && S_ISREG(info.st_mode)
                            ? static_cast<double>(info.st_size)
                            : 0;

    PgnReader reader(fd.Get());
    Importer importer(request, err);
    Progress progress(request.progress, err, "import");
    std::size_t number = 0, leftOut = 0;
    std::string firstLeftOut; // where the first game that did not fit begins
    PgnGameRead game;
    while (!importer.Fatal() && reader.Next(game)) {
        ++number;
        if (importer.Count() >= games::kMaxGames) {
            if (leftOut++ == 0)
                firstLeftOut = request.pgn + ":" + std::to_string(game.game.line) + ": game " +
                               std::to_string(number);
            continue; // only counted
        }
        importer.Take(game, number);
        progress.Update(number, 0, size > 0 ? static_cast<double>(reader.BytesRead()) / size : -1);
    }
    if (importer.Fatal()) return kBadData;
    if (!reader.ReadError().empty()) {
        Error(err) << request.pgn << ": " << reader.ReadError() << "; nothing imported\n";
        return kBadData;
    }
    // ISO 8859-1 is PGN's own encoding; only a file that mixes it with
    // UTF-8 may have been meant otherwise.
    if (reader.Latin1Lines() > 0 && reader.Utf8Lines() > 0)
        Error(err) << request.pgn << ": " << reader.Latin1Lines()
                   << (reader.Latin1Lines() == 1 ? " line" : " lines")
                   << " not UTF-8 beside UTF-8 ones, read as ISO 8859-1\n";
    // One note for what most files do to every game.
    if (importer.EloAsDwz() > 0)
        Error(err) << request.pgn << ": " << importer.EloAsDwz()
                   << (importer.EloAsDwz() == 1 ? " game has" : " games have")
                   << " Elo ratings in the DWZ fields; export writes them as Elo again\n";
    if (leftOut > 0)
        Error(err) << firstLeftOut << ": a database holds at most " << games::kMaxGames
                   << " games; this one and the " << leftOut - 1 << " after it are left out\n";

    int failure = 0;
    const files::FileReplace written =
        files::ReplaceFileSafely(database, importer.Bytes(), &failure);
    if (written != files::FileReplace::Replaced) {
        const char* what = "could not be written completely";
        if (written == files::FileReplace::CannotCreate) what = "cannot be created";
        if (written == files::FileReplace::InPlaceFailed)
            what = "could not be written completely in place; its old contents may be lost";
        Error(err) << request.database << ": " << what << " (" << files::ErrorText(failure)
                   << "); nothing imported\n";
        return kBadData;
    }
    importer.Files().Commit();
    out << request.database << ": " << importer.Count() << " games, " << importer.Files().Count()
        << " game files in " << request.gamesDir.string();
    if (importer.Skipped() > 0) out << "; " << importer.Skipped() << " skipped";
    out << "\n";
    return importer.Skipped() > 0 || leftOut > 0 ? kBadData : kSuccess;
}

} // namespace kalmora_db
