#include "kalmora_db/game_file_name.h"

#include "base/cp437.h"

namespace kalmora_db {
namespace {

constexpr std::size_t kMaxSurname = 14;
constexpr std::string_view kExtension = ".txt";

// A letter as plain ASCII: umlauts spelled out, accents dropped.
std::string_view Plain(char32_t c) {
    switch (c) {
    case U'ä':
    case U'Ä':
        return "ae";
    case U'ö':
    case U'Ö':
        return "oe";
    case U'ü':
    case U'Ü':
        return "ue";
    case U'ß':
        return "ss";
    case U'æ':
    case U'Æ':
        return "ae";
    case U'á':
    case U'à':
    case U'â':
    case U'å':
    case U'Å':
    case U'ª':
        return "a";
    case U'é':
    case U'è':
    case U'ê':
    case U'ë':
    case U'É':
        return "e";
    case U'í':
    case U'ì':
    case U'î':
    case U'ï':
        return "i";
    case U'ó':
    case U'ò':
    case U'ô':
    case U'º':
        return "o";
    case U'ú':
    case U'ù':
    case U'û':
        return "u";
    case U'ç':
    case U'Ç':
        return "c";
    case U'ñ':
    case U'Ñ':
        return "n";
    case U'ÿ':
        return "y";
    default:
        return {};
    }
}

std::string PlainWord(std::string_view cp437) {
    std::string out;
    for (char byte : cp437) {
        const char32_t c = base::cp437::ToUnicode(static_cast<std::uint8_t>(byte));
        if ((c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9'))
            out += static_cast<char>(c);
        else if (c >= U'A' && c <= U'Z')
            out += static_cast<char>(c - U'A' + U'a');
        else
            out += Plain(c);
    }
    return out;
}

} // namespace

std::string SurnameForFile(std::string_view name) {
    std::string_view surname = name;
    if (const std::size_t comma = name.find(','); comma != std::string_view::npos) {
        surname = name.substr(0, comma);
    } else {
        const std::size_t end = name.find_last_not_of(' ');
        if (end == std::string_view::npos) return {};
        const std::size_t space = name.find_last_of(' ', end);
        surname = name.substr(space == std::string_view::npos ? 0 : space + 1,
                              end + 1 - (space == std::string_view::npos ? 0 : space + 1));
    }
    std::string plain = PlainWord(surname);
    if (plain.size() > kMaxSurname) plain.resize(kMaxSurname);
    return plain;
}

namespace {

std::string BaseName(std::string_view white, std::string_view black, int year) {
    std::string base;
    for (const std::string& part : {SurnameForFile(white), SurnameForFile(black)}) {
        if (part.empty()) continue;
        if (!base.empty()) base += '-';
        base += part;
    }
    if (base.empty()) base = "partie";
    if (year > 0 && year <= 9999) {
        base += '-';
        base += std::to_string(year);
    }
    return base;
}

std::string Numbered(const std::string& base, long n) {
    std::string name = base;
    if (n > 1) {
        name += '-';
        name += std::to_string(n);
    }
    name += kExtension;
    return name;
}

} // namespace

std::string MakeGameFileName(std::string_view white, std::string_view black, int year,
                             const std::function<bool(const std::string&)>& taken) {
    const std::string base = BaseName(white, black, year);
    for (int n = 1; n < 10000; ++n) {
        std::string name = Numbered(base, n);
        if (name.size() <= kMaxGameFileName && !taken(name)) return name;
    }
    return {};
}

std::string GameFileNamer::Name(std::string_view white, std::string_view black, int year) {
    const std::string base = BaseName(white, black, year);
    // Only a speed-up: forgotten numbers are found again on the disk, and
    // the memory stays small however many players the games have.
    if (next_.size() >= kRemembered && next_.find(base) == next_.end()) next_.clear();
    long& n = next_.try_emplace(base, 1).first->second;
    for (;; ++n) {
        std::string name = Numbered(base, n);
        if (name.size() > kMaxGameFileName) return {};
        if (!taken_(name)) {
            ++n;
            return name;
        }
    }
}

} // namespace kalmora_db
