// The ECO code of each opening that the classifier names: the code of the
// position where that opening begins.
#pragma once

#include <string_view>

namespace kalmora_db {

// `openingName` as the classifier writes it (code page 437); "" for a name
// it never gives.
std::string_view EcoOf(std::string_view openingName);

} // namespace kalmora_db
