// The soundness of a database file, byte for byte: what the program's
// reader would cut or refuse, and what it could not find.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kalmora_db {

struct CheckProblem {
    std::size_t record = 0; // counting from 1
    std::size_t offset = 0; // of the byte the problem sits at, from the file's start
    std::string message;    // UTF-8
};

// Every problem of the file image in file order: its length not a multiple
// of 216, more than 32,767 records, a length byte beyond its field's
// capacity, a number that is not the record's position, a game file that
// `gameFileExists` (given the field's code page 437 text) does not find.
std::vector<CheckProblem>
CheckDatabase(std::span<const std::uint8_t> bytes,
              const std::function<bool(std::string_view gameFile)>& gameFileExists);

// "record 3, byte 598: ..." for a problem.
std::string ProblemText(const CheckProblem& problem);

} // namespace kalmora_db
