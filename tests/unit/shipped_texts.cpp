#include "shipped_texts.h"

#include "base/cp437.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

namespace shipped_texts {

std::filesystem::path DataDir() {
    return KALMORA_DATA_DIR;
}

const std::vector<std::string>& OpeningCodes() {
    static const std::vector<std::string> codes = {
        "Span", "Koen", "Ital", "Evan", "Zwei", "Wien", "Koel", "Russ", "Gamb",
        "Phil", "Mitt", "Scho", "Fran", "Caro", "Skan", "Alje", "Fisc", "Sizi",
        "Pirc", "Ponz", "kDam", "mDam", "DamB", "Albi", "Blac", "Nimz", "Koei",
        "Dame", "Buda", "Blum", "Beno", "HolN", "Brem", "HolA", "Oran"};
    return codes;
}

std::string MenuName(std::string_view code) {
    struct Entry {
        const char* code;
        const char* name; // UTF-8
    };
    static const Entry entries[] = {
        {"Span", "Spanisch"},
        {"Koen", "K\xC3\xB6nigsgambit"},
        {"Ital", "Italienisch"},
        {"Evan", "Evans-Gambit"},
        {"Zwei", "Zweispringerspiel im Nachzuge"},
        {"Wien", "Wiener Partie"},
        {"Koel", "K\xC3\xB6nigsl\xC3\xA4uferspiel"},
        {"Russ", "Russisch"},
        {"Gamb", "Gambit in der Nachhand"},
        {"Phil", "Philidor-Verteidigung"},
        {"Mitt", "Mittelgambit"},
        {"Scho", "Schottisch"},
        {"Fran", "Franz\xC3\xB6sisch"},
        {"Caro", "Caro-Kann"},
        {"Skan", "Skandinavisch"},
        {"Alje", "Aljechin-Verteidigung"},
        {"Fisc", "Nimzowitsch-System"},
        {"Sizi", "Sizilianisch"},
        {"Pirc", "Pirc-Verteidigung"},
        {"Ponz", "Ponziani-Er\xC3\xB6"
                 "ffnung"},
        {"kDam", "klassisches Damengambit"},
        {"mDam", "modernes Damengambit"},
        {"DamB", "Damenbauernspiel"},
        {"Albi", "Albins Gegengambit"},
        {"Blac", "Blackmar-Gambit"},
        {"Nimz", "Nimzoindisch"},
        {"Koei", "K\xC3\xB6nigsindisch"},
        {"Dame", "Damenindisch"},
        {"Buda", "Budapester Gambit"},
        {"Blum", "Blumenfeld-Gambit"},
        {"Beno", "Benoni-Verteidigung"},
        {"HolN", "Holl\xC3\xA4ndisch im Nachzuge"},
        {"Brem", "Bremer Partie"},
        {"HolA", "Holl\xC3\xA4ndisch im Anzuge"},
        {"Oran", "Orang-Utan-Er\xC3\xB6"
                 "ffnung"},
    };
    for (const Entry& e : entries)
        if (code == e.code) return base::cp437::FromUtf8(e.name);
    return "";
}

bool IsOpeningCode(std::string_view name) {
    const auto& codes = OpeningCodes();
    return std::find(codes.begin(), codes.end(), name) != codes.end();
}

std::vector<std::string> TextFileNames() {
    std::vector<std::string> names = OpeningCodes();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(DataDir(), ec)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name == "beispiel.dat" || name == "beispiel.src") continue;
        if (!IsOpeningCode(name)) names.push_back(name);
    }
    std::sort(names.begin() + static_cast<std::ptrdiff_t>(OpeningCodes().size()), names.end());
    return names;
}

std::optional<std::string> ReadDataFile(std::string_view name) {
    std::ifstream in(DataDir() / std::string(name), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::optional<std::string> FirstFormProblem(std::string_view bytes) {
    if (bytes.empty()) return "the file is empty";
    const std::string roundTrip = base::cp437::FromUtf8(base::cp437::ToUtf8(bytes));
    std::size_t line = 1;
    std::size_t column = 0;
    auto atLine = [&](const std::string& what) {
        return "line " + std::to_string(line) + ": " + what;
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (i >= roundTrip.size() || roundTrip[i] != bytes[i])
            return atLine("byte " + std::to_string(c) + " does not survive code page 437");
        if (c == '\r') {
            if (i + 1 >= bytes.size() || bytes[i + 1] != '\n') return atLine("CR without LF");
            continue;
        }
        if (c == '\n') {
            if (i == 0 || bytes[i - 1] != '\r') return atLine("LF without CR");
            ++line;
            column = 0;
            continue;
        }
        if (c == '\t') return atLine("a tab");
        if (c < 0x20) return atLine("control byte " + std::to_string(c));
        if (++column > kMaxLineLength)
            return atLine("longer than " + std::to_string(kMaxLineLength) + " characters");
    }
    if (bytes.back() != '\n') return atLine("no line end after the last line");
    // A line of a score that starts with Black's castling would read as a
    // result: it carries its number ("8...0-0").
    line = 1;
    for (std::size_t start = 0; start < bytes.size(); ++line) {
        const std::size_t end = bytes.find("\r\n", start);
        const std::string_view text = bytes.substr(start, end - start);
        const std::size_t first = text.find_first_not_of(' ');
        if (first != std::string_view::npos && text.substr(first).starts_with("0-0"))
            return atLine("a line that begins with castling without its move number");
        start = end + 2;
    }
    return std::nullopt;
}

std::size_t CountLines(std::string_view bytes) {
    std::size_t lines = 0;
    for (std::size_t at = bytes.find("\r\n"); at != std::string_view::npos;
         at = bytes.find("\r\n", at + 2))
        ++lines;
    return lines;
}

std::string TestNameFor(std::string_view fileName) {
    std::string out;
    for (char c : fileName)
        out.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
    return out;
}

std::string CollapseBlanks(std::string_view text) {
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (c == ' ' || c == '\r' || c == '\n') {
            blank = true;
            continue;
        }
        if (blank && !out.empty()) out.push_back(' ');
        blank = false;
        out.push_back(c);
    }
    return out;
}

} // namespace shipped_texts
