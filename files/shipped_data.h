// Where the texts and game files that come with the program lie, for a
// program started in a folder that has none of its own: the installed data
// folder at its place beside the program (found from the program's own
// path, so an install under any prefix and a moved tree both work), or, for
// a program run from its build tree, the build's link to its data folder.
#pragma once

#include <filesystem>

namespace files {

// For the program at `program`: the first of the two that is a folder;
// empty when neither is.
std::filesystem::path ShippedDataFolderOf(const std::filesystem::path& program);
// The same for this program (/proc/self/exe), worked out once.
const std::filesystem::path& ShippedDataFolder();

} // namespace files
