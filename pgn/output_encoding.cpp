#include "pgn/output_encoding.h"

#include <array>

#include "pgn/text_encoding.h"

namespace kalmora_db {

std::optional<OutputEncoding> OutputEncodingNamed(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, OutputEncoding>, 5> kNames = {{
        {"iso-8859-1", OutputEncoding::Latin1},
        {"latin-1", OutputEncoding::Latin1},
        {"latin1", OutputEncoding::Latin1},
        {"utf-8", OutputEncoding::Utf8},
        {"utf8", OutputEncoding::Utf8},
    }};
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const auto& [known, encoding] : kNames)
        if (lower == known) return encoding;
    return std::nullopt;
}

EncodedText Encoded(std::string utf8, OutputEncoding encoding) {
    if (encoding == OutputEncoding::Utf8) return {std::move(utf8), {}};
    Latin1Text latin1 = Utf8ToLatin1(utf8);
    if (latin1.misfit.empty()) return {std::move(latin1.text), {}};
    return {std::move(utf8), std::move(latin1.misfit)};
}

} // namespace kalmora_db
