// File names as the file dialog sees them: wildcards, the code page 437 form
// of names read from a directory, the order of a listing, and what a name
// typed into the dialog means against its directory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"

namespace ui {

// "*" stands for any run of characters and "?" for any one, letter case not
// counting, as on the PC; a pattern ending in ".*" also matches the name
// without that extension, so "*.*" matches every name.
bool WildcardMatch(std::string_view pattern, std::string_view name);
bool HasWildcard(std::string_view text);

// A name from the file system (UTF-8) as shown: code page 437, with "?" for
// every character that code page 437 lacks.
std::string FileNameToCp437(std::string_view utf8);
// A typed code page 437 name as the file system wants it.
std::string FileNameToUtf8(std::string_view cp437);

// Code page 437 letters folded to upper case, for comparing names.
std::uint8_t FoldCase(std::uint8_t c);
// True when a comes before b in a listing: by name with letter case not
// counting, ties broken by the bytes.
bool ListsBefore(std::string_view a, std::string_view b);
// True when name starts with prefix, letter case not counting.
bool StartsWithFolded(std::string_view name, std::string_view prefix);

// The longest full path the dialog hands out, in characters: the length of
// the program's path strings.
inline constexpr std::size_t kMaxPathLength = base::kMaxStringLength;

// What a name typed into the file dialog means.
enum class NameKind {
    Empty,        // nothing typed
    Wildcard,     // a pattern: show the matches in `directory`
    Directory,    // an existing directory: change into `path`
    File,         // a file to take, existing or not: `path`
    BadName,      // not a usable file name
    BadDirectory, // its directory does not exist
    TooLong,      // the full path would be longer than kMaxPathLength
};

struct ResolvedName {
    NameKind kind = NameKind::Empty;
    std::string path;      // UTF-8, absolute and without "." and ".." steps
    std::string directory; // Wildcard: the directory to list
    std::string wildcard;  // Wildcard: the pattern, code page 437
};

// Resolves a name (UTF-8) against an absolute directory, looking at the file
// system but changing nothing.
ResolvedName ResolveFileName(const std::string& directory, std::string_view utf8Name);

// Joins a name to a directory and drops "." and ".." steps (".." of the root
// is the root); an absolute name stands for itself.
std::string JoinPath(const std::string& directory, std::string_view utf8Name);

} // namespace ui
