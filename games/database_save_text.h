// What the error box says about a save that left the chosen file without
// the list: the file and the true reason, in German, code page 437.
#pragma once

#include <string>
#include <string_view>

#include "files/safe_file.h"

namespace games {

// Empty for a save that succeeded. `name` is the file as chosen, in code
// page 437; a long one is shortened in its middle so the reason still shows.
std::string DatabaseSaveText(const files::ReplaceOutcome& save, std::string_view name);

} // namespace games
