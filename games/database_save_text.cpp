#include "games/database_save_text.h"

#include <cerrno>

#include "files/file_descriptor.h"

namespace games {
namespace {

// The box has three rows of 34 characters: the name must fit the first row
// with "Datei " so that the reason still shows.
constexpr std::size_t kLongestName = 26;

std::string ShownName(std::string_view name) {
    if (name.size() <= kLongestName) return std::string(name);
    constexpr std::size_t kHead = (kLongestName - 3) / 2;
    constexpr std::size_t kTail = kLongestName - 3 - kHead;
    return std::string(name.substr(0, kHead)) + "..." +
           std::string(name.substr(name.size() - kTail));
}

std::string Reason(const files::ReplaceOutcome& save) {
    switch (save.error) {
    case files::kNotRegularFile:
    case EISDIR:
        return "keine normale Datei";
    case EACCES:
    case EPERM:
        return save.existed ? "schreibgesch\x81tzt" : "Ordner nicht beschreibbar";
    case EROFS:
        return "Datentr\x84ger schreibgesch\x81tzt";
    case ENAMETOOLONG:
        return "Name zu lang";
    case ENOSPC:
    case EDQUOT:
        return "Datentr\x84ger voll";
    case EFBIG:
        return "Dateigr\x94\xE1"
               "engrenze erreicht";
    case ELOOP:
        return "symbolische Verweise im Kreis";
    case files::kLinkRefused:
        return "fremder symbolischer Verweis";
    case ENOENT:
    case ENOTDIR:
        return "Ordner fehlt";
    case ETXTBSY:
        return "Datei in Benutzung";
    case EIO:
        return "Ein-/Ausgabefehler";
    default:
        return "Systemfehler " + std::to_string(save.error);
    }
}

} // namespace

std::string DatabaseSaveText(const files::ReplaceOutcome& save, std::string_view name) {
    if (save.result == files::FileReplace::Replaced) return {};
    // Written in place, the file may hold part of the list now.
    if (save.result == files::FileReplace::InPlaceFailed)
        return "Datei " + ShownName(name) + ": " + Reason(save) +
               ". Der alte Inhalt kann verloren sein.";
    return "Datei " + ShownName(name) + " nicht gespeichert: " + Reason(save) + ".";
}

} // namespace games
