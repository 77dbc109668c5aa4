#include "kalmora_db/openings_command.h"

#include <ostream>

#include "kalmora_db/commands.h"
#include "kalmora_db/error_line.h"
#include "kalmora_db/file_access.h"
#include "kalmora_db/openings_export.h"
#include "kalmora_db/openings_text.h"
#include "openings/catalogue.h"

namespace kalmora_db {
namespace {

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
    const std::filesystem::path& textsDir = request.textsDir;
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
    std::string pgn;
    for (const openings::CatalogueEntry* entry : entries) {
        const std::string code(entry->file);
        const auto path = FindGameFile(textsDir, code);
        std::string reason = "not found";
        const auto bytes = path ? ReadWholeFile(*path, reason) : std::nullopt;
        if (!bytes) {
            Error(err) << (textsDir / code).string() << ": " << reason << "; not written\n";
            status = kBadData;
            continue;
        }
        const ExportedOpening exported = ExportOpening(code, *bytes);
        for (const std::string& note : exported.notes)
            Error(err) << path->string() << ":" << note << "\n";
        for (const std::string& problem : exported.problems)
            Error(err) << path->string() << ":" << problem << "\n";
        if (!exported.problems.empty()) status = kBadData;
        const EncodedText encoded = Encoded(exported.pgn, request.encoding);
        if (!encoded.misfit.empty())
            Error(err) << path->string() << ": " << encoded.misfit
                       << " has no ISO 8859-1 form; the text is written in UTF-8\n";
        pgn += encoded.bytes;
        games += exported.games;
        lines += exported.lines;
    }
    if (!request.output) {
        out << pgn;
        return status;
    }
    std::string reason;
    if (!ReplaceFile(*request.output, pgn, reason)) {
        Error(err) << *request.output << ": " << reason << "\n";
        return kBadData;
    }
    out << *request.output << ": " << games << " games from " << entries.size() << " texts, "
        << lines << " lines and variations\n";
    return status;
}

} // namespace kalmora_db
