#include "kalmora_db/import_command.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "base/cp437.h"
#include "files/file_descriptor.h"
#include "files/safe_file.h"
#include "games/database_file.h"
#include "games/game_list.h"
#include "kalmora_db/commands.h"
#include "kalmora_db/database_problem.h"
#include "kalmora_db/error_line.h"
#include "kalmora_db/file_access.h"
#include "kalmora_db/game_digests.h"
#include "kalmora_db/game_file.h"
#include "kalmora_db/game_file_name.h"
#include "kalmora_db/german_date.h"
#include "kalmora_db/opening_name.h"
#include "kalmora_db/progress.h"
#include "kalmora_db/record_pgn.h"
#include "pgn/pgn_reader.h"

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
// unless the import commits. The names stand one after another in one
// string, a few bytes each.
class WrittenFiles {
  public:
    explicit WrittenFiles(fs::path folder) : folder_(std::move(folder)) {}
    WrittenFiles(const WrittenFiles&) = delete;
    WrittenFiles& operator=(const WrittenFiles&) = delete;
    ~WrittenFiles() {
        if (committed_) return;
        std::error_code ec;
        for (std::size_t at = 0; at < names_.size();) {
            const std::size_t end = names_.find('\0', at);
            fs::remove(folder_ / names_.substr(at, end - at), ec);
            at = end + 1;
        }
    }
    void Add(const std::string& name) {
        names_ += name;
        names_ += '\0';
        ++count_;
    }
    std::size_t Count() const { return count_; }
    void Commit() { committed_ = true; }

  private:
    fs::path folder_;
    std::string names_;
    std::size_t count_ = 0;
    bool committed_ = false;
};

// The records on their way into the database file, in pieces of 64 KB.
class RecordOutput {
  public:
    explicit RecordOutput(files::FileSink& sink) : sink_(sink) {}
    bool Add(games::TGameRecord record) {
        record.Number = static_cast<std::int16_t>(++count_);
        const auto image = games::EncodeGameRecord(record);
        piece_.insert(piece_.end(), image.begin(), image.end());
        return piece_.size() < kPiece || Flush();
    }
    bool Flush() {
        const bool written = sink_.Write(piece_);
        piece_.clear();
        return written;
    }

  private:
    static constexpr std::size_t kPiece = 1 << 16;
    files::FileSink& sink_;
    std::vector<std::uint8_t> piece_;
    std::size_t count_ = 0;
};

// The records a database holds before an import adds to it, set aside in
// an unnamed temporary file: the database may be rewritten in place.
class KeptRecords {
  public:
    KeptRecords() : file_(std::tmpfile()) {}
    bool Ok() const { return file_ != nullptr; }
    bool Keep(const games::TGameRecord& record) {
        const auto image = games::EncodeGameRecord(record);
        ++count_;
        return std::fwrite(image.data(), image.size(), 1, file_.get()) == 1;
    }
    std::size_t Count() const { return count_; }
    // Hands them to `output` in their order; false when one went wrong.
    bool CopyTo(RecordOutput& output) {
        if (std::fflush(file_.get()) != 0) return false;
        std::rewind(file_.get());
        std::array<std::uint8_t, games::kGameRecordSize> image{};
        for (std::size_t i = 0; i < count_; ++i) {
            if (std::fread(image.data(), image.size(), 1, file_.get()) != 1) return false;
            if (!output.Add(games::DecodeGameRecord(image))) return false;
        }
        return true;
    }

  private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    std::size_t count_ = 0;
};

class Importer {
  public:
    Importer(const ImportRequest& request, std::ostream& err)
        : request_(request), err_(err),
          namer_([this](const std::string& name) { return Exists(request_.gamesDir / name); }),
          written_(request.gamesDir) {}

    // The games of the database that the import adds to: kept, and known
    // as games it holds. False, with the reason told, when they cannot be.
    bool KeepExisting(const std::string& database) {
        if (!kept_.Ok()) {
            Error(err_) << "temporary file: " << std::strerror(errno) << "; nothing imported\n";
            return false;
        }
        bool keptAll = true;
        const games::DatabaseProblem problem =
            games::ReadGameRecords(database, [&](const games::TGameRecord& record) {
                digests_.Insert(DigestOfKept(record));
                keptAll = kept_.Keep(record);
                return keptAll;
            });
        if (!keptAll) {
            Error(err_) << "temporary file: " << std::strerror(errno) << "; nothing imported\n";
            return false;
        }
        ReportDatabaseProblem(err_, database, problem);
        return problem == games::DatabaseProblem::None;
    }

    bool WriteKept(RecordOutput& output) {
        count_ = kept_.Count();
        return kept_.CopyTo(output);
    }

    // Converts one game, writes its game file and hands its record to
    // `output`; a game it cannot take is skipped, one the database holds
    // already only counted. A failed write of a game file ends the import
    // (`Fatal`); a failed write of the record returns false.
    bool Take(const PgnGameRead& read, std::size_t number, RecordOutput& output) {
        const std::string where = request_.pgn + ":" + std::to_string(read.game.line) + ": game " +
                                  std::to_string(number);
        if (read.fault) {
            Skip(request_.pgn + ":" + std::to_string(read.fault->line) + ": game " +
                     std::to_string(number),
                 read.fault->message);
            return true;
        }
        ImportedGame imported = RecordFromPgn(read.game, OpeningFromMoves);
        if (imported.skip) {
            Skip(request_.pgn + ":" + std::to_string(imported.skip->line) + ": game " +
                     std::to_string(number),
                 imported.skip->message);
            return true;
        }
        games::TGameRecord& record = imported.record;
        const std::string text = NeedsGameFile(imported.file) ? WriteGameFile(imported.file) : "";
        // Export reads no larger game file.
        if (text.size() > kMaxGameBytes) {
            Skip(where, "its game file would be longer than " +
                            std::to_string(kMaxGameBytes / 1024) + " KB, the most a game may take");
            return true;
        }
        if (!digests_.Insert(GameDigest(record, text))) {
            ++duplicates_;
            return true;
        }
        // Only counted: a game the database holds already is not left out.
        if (count_ >= games::kMaxGames) {
            if (leftOut_++ == 0) firstLeftOut_ = where;
            return true;
        }
        for (const std::string& note : imported.notes)
            Error(err_) << where << ": " << note << "\n";
        if (imported.eloAsDwz) ++eloAsDwz_;
        if (!text.empty()) {
            const std::string name = NameFor(imported, read.game);
            if (name.empty()) {
                Error(err_) << where << ": no free name for its game file in "
                            << request_.gamesDir.string() << "\n";
                fatal_ = true;
                return true;
            }
            const fs::path path = request_.gamesDir / ToUtf8(name);
            std::string reason;
            if (!WriteNewFile(path, text, reason)) {
                Error(err_) << path.string() << ": " << reason << "\n";
                fatal_ = true;
                return true;
            }
            written_.Add(ToUtf8(name));
            record.GameFile = name;
        }
        ++count_;
        return output.Add(record);
    }

    bool Fatal() const { return fatal_; }
    std::size_t Skipped() const { return skipped_; }
    std::size_t Duplicates() const { return duplicates_; }
    std::size_t LeftOut() const { return leftOut_; } // for want of room
    const std::string& FirstLeftOut() const { return firstLeftOut_; }
    std::size_t EloAsDwz() const { return eloAsDwz_; }
    std::size_t Kept() const { return kept_.Count(); }
    std::size_t Count() const { return count_; } // the records written, the kept ones first
    WrittenFiles& Files() { return written_; }

  private:
    static bool NeedsGameFile(const GameFileOut& file) {
        if (!file.moves.empty()) return true;
        return std::any_of(file.tags.begin(), file.tags.end(), [](const auto& t) {
            return std::find(std::begin(kRecordTags), std::end(kRecordTags), t.first) ==
                   std::end(kRecordTags);
        });
    }

    // A game whose game file cannot be read counts by its record alone.
    std::uint64_t DigestOfKept(const games::TGameRecord& record) const {
        if (record.GameFile.Empty()) return GameDigest(record, "");
        const auto path = FindGameFile(request_.gamesDir, record.GameFile.View());
        const auto digest = path ? GameDigestOfFile(record, *path) : std::nullopt;
        return digest ? *digest : GameDigest(record, "");
    }

    // The files written so far are on the disk already: the disk alone
    // says which names are taken.
    std::string NameFor(const ImportedGame& imported, const PgnGame& game) {
        std::string name = imported.gameFile;
        if (!PlainFileName(name) || Exists(request_.gamesDir / ToUtf8(name))) {
            const std::string* date = game.Tag("Date");
            const auto pgnDate = date ? ReadPgnDate(*date) : std::nullopt;
            name = namer_.Name(imported.record.WhiteName.View(), imported.record.BlackName.View(),
                               pgnDate ? pgnDate->year : 0);
        }
        return name;
    }

    void Skip(const std::string& where, const std::string& reason) {
        Error(err_) << where << ": " << reason << "; skipped\n";
        ++skipped_;
    }

    const ImportRequest& request_;
    std::ostream& err_;
    GameFileNamer namer_;
    WrittenFiles written_;
    KeptRecords kept_;
    GameDigests digests_;
    std::size_t count_ = 0;
    std::size_t skipped_ = 0;
    std::size_t duplicates_ = 0;
    std::size_t leftOut_ = 0;
    std::string firstLeftOut_; // where the first game that did not fit begins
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

// How many game files of the database about to be replaced are there.
std::size_t GameFilesOf(const std::string& database, const fs::path& gamesDir) {
    std::size_t count = 0;
    games::ReadGameRecords(database, [&](const games::TGameRecord& record) {
        if (!record.GameFile.Empty() && FindGameFile(gamesDir, record.GameFile.View())) ++count;
        return true;
    });
    return count;
}

// The notes on the whole input, after its games.
void ReportInput(const ImportRequest& request, const PgnReader& reader, const Importer& importer,
                 std::ostream& err) {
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

    Importer importer(request, err);
    const bool adds = request.append && Exists(database);
    if (adds && !importer.KeepExisting(request.database)) return kBadData;
    const std::size_t replacedFiles =
        request.force && Exists(database) ? GameFilesOf(request.database, request.gamesDir) : 0;

    PgnReader reader(fd.Get());
    bool ended = false; // the import ended before its database was written
    const files::ReplaceOutcome written =
        files::ReplaceFileSafely(database, [&](files::FileSink& sink) {
            RecordOutput records(sink);
            if (!importer.WriteKept(records)) return false;
            Progress progress(request.progress, err, "import");
            std::size_t number = 0;
            PgnGameRead game;
            while (!importer.Fatal() && reader.Next(game)) {
                ++number;
                if (!importer.Take(game, number, records)) return false;
                progress.Update(number, 0,
                                size > 0 ? static_cast<double>(reader.BytesRead()) / size : -1);
            }
            if (importer.Fatal() || !reader.ReadError().empty()) {
                ended = true;
                return false;
            }
            ReportInput(request, reader, importer, err);
            if (importer.LeftOut() > 0)
                Error(err) << importer.FirstLeftOut() << ": a database holds at most "
                           << games::kMaxGames << " games; this one and the "
                           << importer.LeftOut() - 1 << " after it are left out\n";
            return records.Flush();
        });
    if (ended) {
        if (!reader.ReadError().empty())
            Error(err) << request.pgn << ": " << reader.ReadError() << "; nothing imported\n";
        return kBadData;
    }
    if (written.result != files::FileReplace::Replaced) {
        const char* what = "could not be written completely";
        if (written.result == files::FileReplace::CannotCreate) what = "cannot be created";
        if (written.result == files::FileReplace::InPlaceFailed)
            what = "could not be written completely in place; its old contents may be lost";
        Error(err) << request.database << ": " << what << " ("
                   << files::ErrorText(written.error ? written.error : errno)
                   << "); nothing imported\n";
        return kBadData;
    }
    importer.Files().Commit();
    out << request.database << ": " << importer.Count() << " games";
    if (adds) out << " (" << importer.Count() - importer.Kept() << " added)";
    out << ", " << importer.Files().Count() << " game files in " << request.gamesDir.string();
    if (importer.Duplicates() > 0)
        out << "; " << importer.Duplicates() << " already in the database, not imported again";
    if (importer.Skipped() > 0) out << "; " << importer.Skipped() << " skipped";
    if (replacedFiles > 0)
        out << "; the " << replacedFiles << " game files of the database replaced are left in "
            << request.gamesDir.string();
    out << "\n";
    return importer.Skipped() > 0 || importer.LeftOut() > 0 ? kBadData : kSuccess;
}

} // namespace kalmora_db
