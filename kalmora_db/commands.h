// kalmora-db: the database files of Kalmora on the command line, and the
// exchange of their games with PGN. Exit codes: 0 success, 1 bad data,
// 2 bad usage. Errors go to the error stream, one line each, naming the
// file and the position in it.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace kalmora_db {

inline constexpr int kSuccess = 0;
inline constexpr int kBadData = 1;
inline constexpr int kBadUsage = 2;

// `args` without the program's name.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace kalmora_db
