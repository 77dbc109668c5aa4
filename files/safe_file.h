// Files written so that a failure never costs the old contents: a temporary
// file beside the target, flushed to disk, then renamed over it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "files/file_descriptor.h"

namespace files {

enum class FileReplace : std::uint8_t {
    Replaced,
    CannotCreate, // no such folder, a folder that cannot be written, a write-protected
                  // file or one that is no regular file: nothing was touched
    WriteFailed,  // a full disk, a size limit: the old file is as it was
};

// Replaces the file's contents, or creates it. A symbolic link keeps
// pointing where it did (its target is replaced); a replaced file keeps its
// permissions, a new one gets the usual ones. Writing past a file-size limit
// fails instead of ending the program. `error` receives the errno of a
// failure when given.
FileReplace ReplaceFileSafely(const std::filesystem::path& path,
                              std::span<const std::uint8_t> bytes, int* error = nullptr);

} // namespace files
