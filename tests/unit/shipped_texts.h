// The texts shipped in data/: their names and the form every one of them
// keeps (code page 437, CR LF line ends, a line end after the last line,
// no tabs or other control bytes, at most 76 characters a line).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shipped_texts {

inline constexpr std::size_t kMaxLineLength = 76;

std::filesystem::path DataDir();

// The 35 opening files of the catalogue.
const std::vector<std::string>& OpeningCodes();
bool IsOpeningCode(std::string_view name);

// The name of an opening's menu entry, in code page 437 ("K\x94nigsgambit"
// for "Koen"); empty for any other name.
std::string MenuName(std::string_view code);

// Every text in data/: the 35 opening files (listed even when one is
// missing, so that its absence fails), the games text and the game files;
// not the sample database or its UTF-8 source.
std::vector<std::string> TextFileNames();

std::optional<std::string> ReadDataFile(std::string_view name);

// The first break of the form, as "line N: ..."; nothing for a sound text.
std::optional<std::string> FirstFormProblem(std::string_view bytes);

// Lines ended by CR LF.
std::size_t CountLines(std::string_view bytes);

// The text with every run of blanks and line ends made one blank.
std::string CollapseBlanks(std::string_view text);

// A name fit for a test's name.
std::string TestNameFor(std::string_view fileName);

} // namespace shipped_texts
