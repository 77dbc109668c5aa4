// The few file operations of kalmora-db: whole files in, new files out, and
// game files found the way the program finds them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kalmora_db {

// The bytes of a regular file; nothing, with the reason in `error`, when it
// cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& error);

// Creates the file, never replacing one; false with the reason otherwise.
bool WriteNewFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);

// Writes the file through a temporary one beside it, so that it is either
// the old file or the whole new one.
bool ReplaceFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);

// A name of a file in a folder, not a way to another place: no folder part,
// neither "." nor "..", no control byte.
bool IsPlainFileName(std::string_view cp437Name);

// A game file named in code page 437 in `dir`: by its exact name, else the
// file whose name matches it ignoring ASCII case. A name that is not plain
// finds nothing, so a database never reads a file outside its folder.
std::optional<std::filesystem::path> FindGameFile(const std::filesystem::path& dir,
                                                  std::string_view cp437Name);

struct FileText {
    std::filesystem::path path;      // the file read, or the name looked for
    std::optional<std::string> text; // nothing when it could not be read
    int error = 0; // then errno, files::kNotRegularFile, or EFBIG beyond the limit
};

// The text of the file FindGameFile finds, opened and read once: the exact
// name is tried first, the folder searched only when it is not there. A
// file longer than `limit` bytes is not read.
FileText ReadFileInFolder(const std::filesystem::path& dir, std::string_view cp437Name,
                          std::size_t limit);

} // namespace kalmora_db
