#include "kalmora_db/text_for_opening.h"

#include <cstddef>

#include "openings/catalogue.h"
#include "openings/classifier.h"

namespace kalmora_db {
namespace {

char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

// The menu entry a whole name stands for: the entry itself, or where the
// move input sends a reader of that name. The move input writes "Caro-Kann-
// Verteidigung" for the entry "Caro-Kann", so a name that goes on with a
// hyphen after an entry's name counts as that entry.
std::string_view TextForWholeName(std::string_view name) {
    const std::string_view seeUnder = openings::SeeUnderFor(name);
    for (const std::string_view candidate : {name, seeUnder}) {
        if (candidate.empty()) continue;
        for (const openings::CatalogueEntry& entry : openings::kCatalogue) {
            if (SameIgnoringCase(candidate, entry.text)) return entry.file;
            if (candidate.size() > entry.text.size() &&
                SameIgnoringCase(candidate.substr(0, entry.text.size()), entry.text) &&
                candidate[entry.text.size()] == '-')
                return entry.file;
        }
    }
    return {};
}

bool EndsAName(char c) {
    return c == ',' || c == ' ' || c == ':' || c == '(' || c == ';' || c == '/';
}

} // namespace

std::string_view TextForOpening(std::string_view cp437Name) {
    if (const std::string_view code = TextForWholeName(cp437Name); !code.empty()) return code;
    // The longest leading part that is a name of its own: "Spanisch, offene
    // Variante" is read in "Spanisch".
    for (std::size_t end = cp437Name.size(); end-- > 1;) {
        if (!EndsAName(cp437Name[end])) continue;
        const std::string_view head = cp437Name.substr(0, end);
        if (const std::string_view code = TextForWholeName(head); !code.empty()) return code;
    }
    return {};
}

} // namespace kalmora_db
