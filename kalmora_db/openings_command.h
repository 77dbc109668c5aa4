// kalmora-db openings: the opening texts as PGN.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace kalmora_db {

extern const char* const kOpeningsHelp;

// `codes` empty: every text of the catalogue, in menu order. The PGN goes
// to `output`, or to `out` without one. 0 when every line was written, 1
// when something was not, 2 for a code the catalogue does not know.
int WriteOpenings(const std::vector<std::string>& codes, const std::optional<std::string>& output,
                  const std::filesystem::path& textsDir, std::ostream& out, std::ostream& err);

} // namespace kalmora_db
