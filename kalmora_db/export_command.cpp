#include "kalmora_db/export_command.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "base/cp437.h"
#include "files/file_descriptor.h"
#include "kalmora_db/commands.h"
#include "kalmora_db/file_access.h"
#include "kalmora_db/progress.h"
#include "kalmora_db/record_pgn.h"

namespace kalmora_db {
namespace {

namespace fs = std::filesystem;
using base::cp437::ToUtf8;

std::ostream& Error(std::ostream& err) {
    return err << "kalmora-db: ";
}

// A device or a pipe named with -o is written as it is: no temporary file
// can stand beside it.
bool WriteToDevice(const std::string& name, const std::string& text, std::string& reason) {
    files::FileDescriptor fd(::open(name.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (!fd.Valid()) {
        reason = std::strerror(errno);
        return false;
    }
    const bool written = files::WriteAll(
        fd.Get(), {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    const int saved = errno;
    if (!fd.Close() || !written) {
        reason = std::strerror(written ? errno : saved);
        return false;
    }
    return true;
}

bool WriteOutput(const std::string& name, const std::string& text, std::string& reason) {
    struct stat info {};
    if (::stat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
        return WriteToDevice(name, text, reason);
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
    return ReplaceFile(path, text, reason);
}

} // namespace

int ExportPgn(const ExportRequest& request, const std::vector<games::TGameRecord>& records,
              std::ostream& out, std::ostream& err) {
    const bool toOut = request.output.empty() || request.output == "-";
    Progress progress(request.progress, err, "export");
    std::string pgn;
    std::uint64_t done = 0;
    for (const games::TGameRecord& record : records) {
        std::optional<std::string> text;
        std::string where = request.database + ": record " + std::to_string(record.Number);
        if (!record.GameFile.Empty()) {
            const auto path = FindGameFile(request.gamesDir, record.GameFile.View());
            std::string reason;
            if (path) text = ReadWholeFile(*path, reason);
            if (!path)
                Error(err) << where << ": game file " << ToUtf8(record.GameFile.View())
                           << " not found in " << request.gamesDir.string()
                           << "; the game has no moves\n";
            else if (!text)
                Error(err) << path->string() << ": " << reason << "; the game has no moves\n";
            else
                where = path->string();
        }
        const ExportedGame game =
            RecordToPgn(record, text ? std::optional<std::string_view>(*text) : std::nullopt);
        for (const std::string& warning : game.warnings)
            Error(err) << where << ":" << warning << "\n";
        pgn += WritePgn(game.pgn);
        if (toOut && pgn.size() >= (1u << 16)) {
            out << pgn;
            pgn.clear();
        }
        progress.Update(++done, records.size());
    }
    if (toOut) {
        out << pgn;
        out.flush();
        if (!out) {
            Error(err) << "standard output: " << (errno ? std::strerror(errno) : "write error")
                       << "\n";
            return kBadData;
        }
        return kSuccess;
    }
    std::string reason;
    if (!WriteOutput(request.output, pgn, reason)) {
        Error(err) << request.output << ": " << reason << "\n";
        return kBadData;
    }
    return kSuccess;
}

} // namespace kalmora_db
