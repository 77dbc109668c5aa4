// A text's lines as they stand in a file: split at LF, a CR before it
// dropped; the last line needs no line end, and a text ending in one has
// no empty line after it.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace kalmora_db {

inline std::vector<std::string_view> TextLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

} // namespace kalmora_db
