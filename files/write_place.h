// Where a file that is to be written really is: the path walked one name at
// a time, each symbolic link followed only where the kernel's rule for
// sticky world-writable folders (fs.protected_symlinks) would follow it,
// whether or not the kernel applies that rule. The result is the folder,
// held open, and a name in it that is no symbolic link, so the writes that
// follow go through the folder's descriptor with O_NOFOLLOW and a link
// swapped in meanwhile cannot lead them elsewhere.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "files/file_descriptor.h"

namespace files {

struct WritePlace {
    FileDescriptor folder; // opened with O_PATH; invalid when the path is refused
    std::string name;      // the file's name in the folder; it may not exist
    // The name is one of /proc's links to an open file, pipe or socket,
    // which only the kernel can follow.
    bool kernelLink = false;
};

// Follows the links of `path` under the rule: a link is followed when the
// saver owns it, when its folder is not both sticky and world-writable, or
// when the link's owner owns that folder. On a refusal `error` is
// kLinkRefused; otherwise an errno (ELOOP, ENOENT for a missing folder, ...)
// or kNotRegularFile for a path that names a folder.
WritePlace FindWritePlace(const std::filesystem::path& path, int& error);

// Opens what a path names for writing as it is, under the same rule, never
// truncating and never creating: for a FIFO or a device (a FIFO waits for
// its reader). The caller looks at what it got.
FileDescriptor OpenToWrite(const std::filesystem::path& path, int* error = nullptr);

// Creates a new file with these bytes, under the same rule; an existing
// name, a symbolic link included, is never replaced (EEXIST). A failed
// write removes the file again.
bool CreateNewFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                   int* error = nullptr);

} // namespace files
