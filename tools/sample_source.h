// The readable source of the sample database: one block of nine lines per
// game, "Field: value" as labelled in the game form, blocks apart by blank
// lines, "#" starting a comment line. The source is UTF-8; the records get
// code page 437. A value too long for its field is an error, not a cut, so
// the source always says exactly what the database holds.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "games/game_fields.h"
#include "games/game_record.h"

namespace sample_db {

struct ParsedSource {
    std::vector<games::TGameRecord> records;
    std::string error; // "line N: ..."; empty when the source is sound
};

namespace detail {

inline std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

} // namespace detail

inline ParsedSource ParseSampleSource(std::string_view utf8) {
    ParsedSource out;
    auto fail = [&](int line, const std::string& message) {
        out.records.clear();
        out.error = "line " + std::to_string(line) + ": " + message;
        return out;
    };
    games::TGameRecord record;
    std::array<bool, games::kGameFields.size()> seen{};
    bool inBlock = false;
    int blockLine = 0;
    auto finishBlock = [&]() -> std::string {
        for (std::size_t i = 0; i < seen.size(); ++i)
            if (!seen[i])
                return "the game lacks the field " + base::cp437::ToUtf8(games::kGameFields[i].key);
        out.records.push_back(record);
        record = games::TGameRecord{};
        seen = {};
        inBlock = false;
        return {};
    };

    int lineNumber = 0;
    for (std::size_t at = 0; at <= utf8.size();) {
        const std::size_t end = std::min(utf8.find('\n', at), utf8.size());
        const std::string_view line = utf8.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        const std::string_view trimmed = detail::TrimBlanks(line);
        if (!trimmed.empty() && trimmed.front() == '#') continue;
        if (trimmed.empty()) {
            if (inBlock)
                if (std::string e = finishBlock(); !e.empty()) return fail(blockLine, e);
            continue;
        }
        const std::string text = base::cp437::FromUtf8(trimmed);
        if (base::cp437::ToUtf8(text) != trimmed)
            return fail(lineNumber, "a character without a code page 437 form");
        const std::size_t colon = text.find(':');
        if (colon == std::string::npos) return fail(lineNumber, "expected \"Field: value\"");
        const std::string_view key = detail::TrimBlanks(std::string_view(text).substr(0, colon));
        const std::string_view value = detail::TrimBlanks(std::string_view(text).substr(colon + 1));
        std::size_t index = 0;
        while (index < games::kGameFields.size() && games::kGameFields[index].key != key)
            ++index;
        if (index == games::kGameFields.size())
            return fail(lineNumber, "unknown field " + base::cp437::ToUtf8(key));
        if (seen[index])
            return fail(lineNumber, "the field " + base::cp437::ToUtf8(key) + " twice in one game");
        if (value.size() > games::kGameFields[index].capacity)
            return fail(lineNumber, base::cp437::ToUtf8(key) + " holds at most " +
                                        std::to_string(games::kGameFields[index].capacity) +
                                        " characters");
        if (!inBlock) blockLine = lineNumber;
        inBlock = true;
        seen[index] = true;
        games::kGameFields[index].set(record, value);
    }
    if (inBlock)
        if (std::string e = finishBlock(); !e.empty()) return fail(blockLine, e);
    for (std::size_t i = 0; i < out.records.size(); ++i)
        out.records[i].Number = static_cast<std::int16_t>(i + 1);
    return out;
}

} // namespace sample_db
