#include "kalmora_db/result_text.h"

#include <array>
#include <cctype>

namespace kalmora_db {
namespace {

struct ResultForm {
    std::string_view written; // without blanks, lower case, code page 437
    std::string_view pgn;
};

constexpr std::array<ResultForm, 19> kForms = {{
    {"1-0", "1-0"},
    {"1:0", "1-0"},
    {"+-", "1-0"},
    {"0-1", "0-1"},
    {"0:1", "0-1"},
    {"-+", "0-1"},
    {"\xAB-\xAB", "1/2-1/2"},
    {"\xAB:\xAB", "1/2-1/2"},
    {"1/2-1/2", "1/2-1/2"},
    {"1/2:1/2", "1/2-1/2"},
    {"0,5-0,5", "1/2-1/2"},
    {"0,5:0,5", "1/2-1/2"},
    {"=", "1/2-1/2"},
    {"remis", "1/2-1/2"},
    {"unentschieden", "1/2-1/2"},
    {"*", "*"},
    {"", "*"},
    {"?", "*"},
    {"offen", "*"},
}};

} // namespace

std::optional<std::string_view> NormaliseResult(std::string_view cp437) {
    std::string folded;
    for (char c : cp437)
        if (c != ' ') folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const ResultForm& form : kForms)
        if (form.written == folded) return form.pgn;
    return std::nullopt;
}

std::string RecordResult(std::string_view pgnResult) {
    if (pgnResult == "1-0" || pgnResult == "0-1") return std::string(pgnResult);
    if (pgnResult == "1/2-1/2") return "\xAB-\xAB";
    return {};
}

} // namespace kalmora_db
