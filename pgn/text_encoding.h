// Text as it comes from PGN files in the wild and goes into code page 437:
// a line is UTF-8 when it reads as such, else Latin-1; letters without a
// code page 437 form are spelled with the nearest Latin letters.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kalmora_db {

bool ValidUtf8(std::string_view text);
std::string Latin1ToUtf8(std::string_view latin1);

struct Latin1Text {
    std::string text;   // ISO 8859-1, when every character fits
    std::string misfit; // else the first character that does not, in UTF-8
};

// Valid UTF-8 as ISO 8859-1: "Läufer" becomes "L\xE4ufer"; "→" has no form.
Latin1Text Utf8ToLatin1(std::string_view utf8);

struct Cp437Text {
    std::string text;            // code page 437
    bool transliterated = false; // some letters were spelled in Latin ones
    bool lost = false;           // some characters have no form at all
};

// UTF-8 to code page 437: "Ivanović, Božidar" becomes "Ivanovic, Bozidar",
// "Карпов" becomes "Karpov". The text never holds a control byte: the
// glyphs that code page 437 draws at them are spelled in ASCII ("→" is
// "->"), a tab or line end is a blank, and other control characters go.
Cp437Text ToCp437Text(std::string_view utf8);

// A UTF-8 text in code page 437 that gives it back exactly: printable code
// page 437 characters as they are, "\\" for a backslash, and "\u0416" or
// "\U0001F600" for any other character.
std::string EscapedCp437(std::string_view utf8);
// The text again from the escaped form (read as UTF-8); nothing when it is
// not one.
std::optional<std::string> UnescapedUtf8(std::string_view escaped);

} // namespace kalmora_db
