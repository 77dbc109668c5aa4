// kalmora-db openings: the opening texts as PGN.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "pgn/output_encoding.h"

namespace kalmora_db {

extern const char* const kOpeningsHelp;

// No codes: every text of the catalogue, in menu order. The PGN goes
// to the output, or to `out` without one. 0 when every line was written, 1
// when something was not, 2 for a code the catalogue does not know.
struct OpeningsRequest {
    std::vector<std::string> codes;
    std::optional<std::string> output;
    std::filesystem::path textsDir = ".";
    OutputEncoding encoding = OutputEncoding::Latin1;
};

int WriteOpenings(const OpeningsRequest& request, std::ostream& out, std::ostream& err);

} // namespace kalmora_db
