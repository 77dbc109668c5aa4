// The names a folder holds, read with the system's own calls: the C++
// library's folder iterator ends the program when memory runs out while it
// reads, where these let the shortage reach the caller as std::bad_alloc.
#pragma once

#include <functional>
#include <string>

namespace files {

// Calls `take` with each name in the folder but "." and "..", in the
// folder's order; false when the folder cannot be read.
bool ForEachNameIn(const std::string& folder, const std::function<void(const char*)>& take);
// The same for a folder opened for reading; the descriptor stays open.
bool ForEachNameIn(int folder, const std::function<void(const char*)>& take);

} // namespace files
