#include "kalmora_db/export_command.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <span>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "base/cp437.h"
#include "files/file_descriptor.h"
#include "files/safe_file.h"
#include "files/write_place.h"
#include "games/database_file.h"
#include "kalmora_db/commands.h"
#include "kalmora_db/database_problem.h"
#include "kalmora_db/error_line.h"
#include "kalmora_db/file_access.h"
#include "kalmora_db/opening_name.h"
#include "kalmora_db/progress.h"
#include "kalmora_db/record_pgn.h"

namespace kalmora_db {
namespace {

namespace fs = std::filesystem;
using base::cp437::ToUtf8;

using Emit = std::function<bool(std::string_view)>;

std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The text of a record's game file, or nothing with the reason on `err`:
// the file is missing, cannot be read, or its name leads out of the folder.
std::optional<std::string> GameText(const ExportRequest& request, const games::TGameRecord& record,
                                    std::string& where, std::ostream& err) {
    const std::string name = ToUtf8(record.GameFile.View());
    if (!IsPlainFileName(record.GameFile.View())) {
        Error(err) << where << ": game file " << name << " is not a plain name in "
                   << request.gamesDir.string() << "; not read, the game has no moves\n";
        return std::nullopt;
    }
    FileText file = ReadFileInFolder(request.gamesDir, record.GameFile.View(), kMaxGameBytes);
    if (file.error == ENOENT)
        Error(err) << where << ": game file " << name << " not found in "
                   << request.gamesDir.string() << "; the game has no moves\n";
    else if (file.error == EFBIG)
        Error(err) << file.path.string() << ": longer than " << kMaxGameBytes / 1024
                   << " KB, the most a game may take; the game has no moves\n";
    else if (!file.text)
        Error(err) << file.path.string() << ": " << files::ErrorText(file.error)
                   << "; the game has no moves\n";
    else
        where = file.path.string();
    return std::move(file.text);
}

// Writes the games of the database, read record by record, in pieces of
// about 64 KB into `emit`; false as soon as it fails or the database cannot
// be read (`problem`). `complete` turns false for a game whose file could
// not be read.
bool WriteGames(const ExportRequest& request, std::ostream& err, const Emit& emit, bool& complete,
                games::DatabaseProblem& problem) {
    Progress progress(request.progress, err, "export");
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(request.database, ec);
    const std::uint64_t count = ec ? 0 : size / games::kGameRecordSize;
    std::string pgn;
    std::uint64_t done = 0;
    bool emitted = true;
    problem = games::ReadGameRecords(request.database, [&](const games::TGameRecord& record) {
        std::optional<std::string> text;
        std::string where = request.database + ": record " + std::to_string(record.Number);
        if (!record.GameFile.Empty()) {
            text = GameText(request, record, where, err);
            if (!text) complete = false;
        }
        const ExportedGame game = RecordToPgn(
            record, text ? std::optional<std::string_view>(*text) : std::nullopt, OpeningFromMoves);
        text.reset();
        for (const std::string& warning : game.warnings)
            Error(err) << where << ":" << warning << "\n";
        const EncodedText encoded = Encoded(WritePgn(game.pgn), request.encoding);
        if (!encoded.misfit.empty())
            Error(err) << request.database << ": record " << record.Number << ": " << encoded.misfit
                       << " has no ISO 8859-1 form; the game is written in UTF-8\n";
        pgn += encoded.bytes;
        if (pgn.size() >= (1u << 16)) {
            emitted = emit(pgn);
            pgn.clear();
        }
        progress.Update(++done, count);
        return emitted;
    });
    // A failed write stops the reading, which is no fault of the database.
    if (!emitted) problem = games::DatabaseProblem::None;
    return emitted && problem == games::DatabaseProblem::None && emit(pgn);
}

// A device or a pipe named with -o is written as it is: no temporary file
// can stand beside it.
bool WriteToDevice(files::FileDescriptor fd, const std::function<bool(const Emit&)>& games,
                   std::string& reason) {
    int failure = 0;
    const bool written = games([&](std::string_view piece) {
        if (files::WriteAll(fd.Get(), Bytes(piece))) return true;
        failure = errno;
        return false;
    });
    if (!written) {
        reason = std::strerror(failure);
        return false;
    }
    if (!fd.Close()) {
        reason = std::strerror(errno);
        return false;
    }
    return true;
}

// A regular file is replaced whole or not at all, written as the games come.
bool WriteOutput(const std::string& name, const std::function<bool(const Emit&)>& games,
                 std::string& reason) {
    int opened = 0;
    files::FileDescriptor fd = files::OpenToWrite(name, &opened);
    struct stat info {};
    if (fd.Valid() && ::fstat(fd.Get(), &info) == 0 && !S_ISREG(info.st_mode))
        return WriteToDevice(std::move(fd), games, reason);
    fd.Close();
    if (opened == files::kLinkRefused) {
        reason = files::ErrorText(opened);
        return false;
    }
    const fs::path path(name);
    std::error_code ec;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) {
        reason = folder.string() + ": no such folder";
        return false;
    }
    if (fs::is_directory(path, ec)) {
        reason = "is a folder";
        return false;
    }
    const files::ReplaceOutcome outcome =
        files::ReplaceFileSafely(path, [&](files::FileSink& sink) {
            return games([&](std::string_view piece) { return sink.Write(Bytes(piece)); });
        });
    if (outcome.result == files::FileReplace::Replaced) return true;
    reason = files::ErrorText(outcome.error);
    if (outcome.result == files::FileReplace::InPlaceFailed)
        reason += "; written in place, its old contents may be lost";
    return false;
}

} // namespace

int ExportPgn(const ExportRequest& request, std::ostream& out, std::ostream& err) {
    bool complete = true;
    games::DatabaseProblem problem = games::DatabaseProblem::None;
    const auto games = [&](const Emit& emit) {
        return WriteGames(request, err, emit, complete, problem);
    };
    bool written = false;
    std::string failure;
    if (request.output.empty() || request.output == "-") {
        written = games([&](std::string_view piece) {
            out << piece;
            return static_cast<bool>(out);
        });
        out.flush();
        written = written && out;
        if (!written)
            failure =
                "standard output: " + std::string(errno ? std::strerror(errno) : "write error");
    } else {
        std::string reason;
        written = WriteOutput(request.output, games, reason);
        if (!written) failure = request.output + ": " + reason;
    }
    if (problem != games::DatabaseProblem::None) {
        ReportDatabaseProblem(err, request.database, problem);
        return kBadData;
    }
    if (!written) {
        Error(err) << failure << "\n";
        return kBadData;
    }
    return complete ? kSuccess : kBadData;
}

} // namespace kalmora_db
