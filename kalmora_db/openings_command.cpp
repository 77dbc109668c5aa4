#include "kalmora_db/openings_command.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <ostream>
#include <span>

#include "files/file_descriptor.h"
#include "files/safe_file.h"
#include "kalmora_db/commands.h"
#include "kalmora_db/error_line.h"
#include "kalmora_db/file_access.h"
#include "kalmora_db/openings_export.h"
#include "kalmora_db/openings_text.h"
#include "openings/catalogue.h"

namespace kalmora_db {
namespace {

// The shipped texts take less than 10 KB each; a text takes some hundred
// and twenty times its size while it is made into PGN.
constexpr std::size_t kMaxTextBytes = 32u << 10;

// The catalogue's code for a code as typed: exactly, else ignoring case.
const openings::CatalogueEntry* EntryFor(const std::string& typed) {
    if (const auto* entry = openings::CatalogueEntryFor(typed)) return entry;
    for (const openings::CatalogueEntry& entry : openings::kCatalogue)
        if (SameIgnoringAsciiCase(entry.file, typed)) return &entry;
    return nullptr;
}

} // namespace

const char* const kOpeningsHelp =
    "Usage: kalmora-db openings [CODE...] [-o OUT.pgn] [--texts-dir DIR]\n"
    "                           [--encoding iso-8859-1|utf-8]\n"
    "Writes the opening texts as PGN to OUT.pgn, or to the standard\n"
    "output: for each text one game, its main line the text's defining moves,\n"
    "every other line of the text a variation where it leaves the others, with\n"
    "the text's German comments; and its model game as a game of its own. CODE\n"
    "names a text as the menus do (Span, Koen, ... Oran); without one, all 35\n"
    "are written. The texts are read from DIR, by default the current folder.\n"
    "The PGN is ISO 8859-1, the standard's encoding, which ChessX, ChessBase\n"
    "and SCID read; --encoding utf-8 writes UTF-8, for lichess and chess.js.\n"
    "A text with a character that ISO 8859-1 lacks is written in UTF-8.\n"
    "Exit status 1 when a line of a text could not be written; each is named\n"
    "on the error output.\n";

int WriteOpenings(const OpeningsRequest& request, std::ostream& out, std::ostream& err) {
    std::vector<const openings::CatalogueEntry*> entries;
    for (const std::string& code : request.codes) {
        const auto* entry = EntryFor(code);
        if (!entry) {
            err << "kalmora-db: openings: unknown opening code " << code
                << " (the codes are the texts' names, Span ... Oran; see kalmora-db openings "
                   "--help)\n";
            return kBadUsage;
        }
        entries.push_back(entry);
    }
    if (request.codes.empty())
        for (const openings::CatalogueEntry& entry : openings::kCatalogue)
            entries.push_back(&entry);

    int status = kSuccess;
    int games = 0, lines = 0;
    // Each text goes out as soon as it is made.
    const auto write = [&](const std::function<bool(std::string_view)>& emit) {
        for (const openings::CatalogueEntry* entry : entries) {
            const std::string code(entry->file);
            const FileText file = ReadFileInFolder(request.textsDir, code, kMaxTextBytes);
            if (!file.text) {
                Error(err) << file.path.string() << ": "
                           << (file.error == ENOENT ? std::string("not found")
                               : file.error == EFBIG
                                   ? "longer than " + std::to_string(kMaxTextBytes / 1024) +
                                         " KB, the most an opening text may take"
                                   : files::ErrorText(file.error))
                           << "; not written\n";
                status = kBadData;
                continue;
            }
            const ExportedOpening exported = ExportOpening(code, *file.text);
            for (const std::string& note : exported.notes)
                Error(err) << file.path.string() << ":" << note << "\n";
            for (const std::string& problem : exported.problems)
                Error(err) << file.path.string() << ":" << problem << "\n";
            if (!exported.problems.empty()) status = kBadData;
            const EncodedText encoded = Encoded(exported.pgn, request.encoding);
            if (!encoded.misfit.empty())
                Error(err) << file.path.string() << ": " << encoded.misfit
                           << " has no ISO 8859-1 form; the text is written in UTF-8\n";
            if (!emit(encoded.bytes)) return false;
            games += exported.games;
            lines += exported.lines;
        }
        return true;
    };
    if (!request.output) {
        const bool written =
            write([&](std::string_view piece) { return static_cast<bool>(out << piece); }) &&
            out.flush();
        if (!written) {
            Error(err) << "standard output: " << (errno ? std::strerror(errno) : "write error")
                       << "\n";
            return kBadData;
        }
        return status;
    }
    const files::ReplaceOutcome written =
        files::ReplaceFileSafely(*request.output, [&](files::FileSink& sink) {
            return write([&](std::string_view piece) {
                return sink.Write(
                    std::span(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()));
            });
        });
    if (written.result != files::FileReplace::Replaced) {
        Error(err) << *request.output << ": " << files::ErrorText(written.error) << "\n";
        return kBadData;
    }
    out << *request.output << ": " << games << " games from " << entries.size() << " texts, "
        << lines << " lines and variations\n";
    return status;
}

} // namespace kalmora_db
