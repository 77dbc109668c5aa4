// Results: the free text of a record's result field and PGN's four forms.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kalmora_db {

// "1-0", "0-1", "1/2-1/2" or "*" for a record's result as German players
// write it ("1:0", "½:½", "remis", empty: "*"); nothing for any other text.
std::optional<std::string_view> NormaliseResult(std::string_view cp437);

// The record's form of a PGN result: "1-0", "0-1", "½-½" (code page 437),
// and empty for "*" or anything else.
std::string RecordResult(std::string_view pgnResult);

} // namespace kalmora_db
